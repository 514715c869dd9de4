// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Which catalogue the person's languages choose, and the engine's captions in it.
#include <QTest>

#include "Language.h"

// QtTest runs each private slot as a test, once per row of the slot with the same name plus _data.
// One pair checks which catalogue a list of languages picks, the other what becomes of the
// engine's French captions once it is loaded.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void chosenLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("loaded");
        const QString english = QStringLiteral("en");
        const QString french = QStringLiteral("fr");
        // Left unset: the result expected when no language in the list has a catalogue.
        const QString none;
        QTest::newRow("en_US") << QStringList{"en-US"} << english;
        QTest::newRow("en_GB") << QStringList{"en-GB", "en"} << english;
        QTest::newRow("fr_FR") << QStringList{"fr-FR"} << french;
        // French first keeps the source texts, even with English after it.
        QTest::newRow("fr:en") << QStringList{"fr", "en"} << french;
        // The list is tried in order: de-DE and de have no catalogue, so the third entry decides.
        QTest::newRow("de:en, English the first with a catalogue") << QStringList{"de-DE", "de", "en"} << english;
        QTest::newRow("C") << QStringList{"C"} << none;
        QTest::newRow("de_DE alone") << QStringList{"de-DE", "de"} << none;
        QTest::newRow("no language") << QStringList{} << none;
    }
    void chosenLanguage()
    {
        // The names and types fetched must match the columns added in the _data slot.
        QFETCH(QStringList, languages);
        QFETCH(QString, loaded);
        QCOMPARE(LoadTranslation(languages), loaded);
    }

    // Before any application object, as the command line reads them.
    void textsOfTheLoadedLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QByteArray>("engineText");
        QTest::addColumn<QString>("shown");
        const QStringList english{"en-US"};
        const QStringList french{"fr-FR"};
        const QStringList c{"C"};
        // Only the caption word changes; the depth, score and moves after it pass through as they
        // are.
        QTest::newRow("en best line") << english << QByteArray("Niveau 9 / (+12) 4 4 3") << "Depth 9 / (+12) 4 4 3";
        QTest::newRow("en nodes") << english << QByteArray("noeuds: 123456") << "nodes: 123456";
        QTest::newRow("en hits, the C point") << english << QByteArray("Hits:  12.50%") << "Hits:  12.50%";
        QTest::newRow("en speed") << english << QByteArray("Vitesse: 98765 n/s") << "Speed: 98765 n/s";
        // No word to translate, so the text comes back unchanged even in English.
        QTest::newRow("en table counts") << english << QByteArray("10 / 2 / 0") << "10 / 2 / 0";
        QTest::newRow("fr best line") << french << QByteArray("Niveau 9 / (+12) 4 4 3") << "Niveau 9 / (+12) 4 4 3";
        QTest::newRow("fr speed") << french << QByteArray("Vitesse: 98765 n/s") << "Vitesse: 98765 n/s";
        QTest::newRow("C nodes") << c << QByteArray("noeuds: 123456") << "noeuds: 123456";
        QTest::newRow("C hits") << c << QByteArray("Hits: 100.00%") << "Hits: 100.00%";
    }
    void textsOfTheLoadedLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(QByteArray, engineText);
        QFETCH(QString, shown);
        // Loaded anew for each row. The French and C rows come after the English ones, so they
        // also check that an earlier English catalogue no longer applies.
        LoadTranslation(languages);
        QCOMPARE(ShownEngineText(engineText.constData()), shown);
    }
};

// No application object: the catalogue serves the command line before there is one.
int main(int argc, char *argv[])
{
    LanguageTest test;
    // qExec returns the number of failed tests, so the process exits with 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "language_test.moc"
