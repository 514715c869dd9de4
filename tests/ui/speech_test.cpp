// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The sentences told to a screen reader, word for word.
#include <QtTest>

#include "Speech.h"
#include "engine.h"

class SpeechTest : public QObject {
    Q_OBJECT

private slots:
    void sentences_data();
    void sentences();
};

void SpeechTest::sentences_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("expected");
    QTest::newRow("column 1 full") << FullColumnSentence(0) << "Colonne 1 pleine.";
    QTest::newRow("column 7 full") << FullColumnSentence(6) << "Colonne 7 pleine.";
    QTest::newRow("new game, the person red")
        << NewGameSentence(true) << "Nouvelle partie : vous avez les rouges, à vous de jouer.";
    QTest::newRow("new game, the person yellow")
        << NewGameSentence(false) << "Nouvelle partie : vous avez les jaunes, la machine commence.";
    QTest::newRow("the person's move") << PersonMoveSentence(0) << "Vous jouez en colonne 1. La machine réfléchit.";
    QTest::newRow("the machine's move") << MachineMoveSentence(6) << "La machine joue en colonne 7, à vous.";
    QTest::newRow("red wins, the person's") << WinSentence(RED, true) << "Rouge gagne : vous avez gagné.";
    QTest::newRow("yellow wins, the machine's") << WinSentence(YELLOW, false) << "Jaune gagne : la machine a gagné.";
    QTest::newRow("red wins, the machine's") << WinSentence(RED, false) << "Rouge gagne : la machine a gagné.";
    QTest::newRow("draw") << DrawSentence() << "Plateau plein : partie nulle.";
}

void SpeechTest::sentences()
{
    QFETCH(QString, said);
    QFETCH(QString, expected);
    QCOMPARE(said, expected);
}

QTEST_MAIN(SpeechTest)

#include "speech_test.moc"
