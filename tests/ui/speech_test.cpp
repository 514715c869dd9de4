// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The sentences told to a screen reader, word for word.
#include <QtTest>

#include "Sentences.h"
#include "engine.h"

// Checks the exact French text that the sentence functions return for moves, wins, cells, columns
// and the machine's thinking. Two data-driven tests share the work: one compares sentences built
// while its table is filled, the other builds a small board from a string for each row and asks
// for the column's name. No window is opened and no search runs, so the inputs are plain values
// written in the tables. The rows share no state, and their order does not matter.
class SpeechTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by the _data suffix, fills the table first, then runs
    // the slot once per row. Rename both together, or the test loses its rows.
    void sentences_data();
    void sentences();
    void columnNames_data();
    void columnNames();
};

void SpeechTest::sentences_data()
{
    // The sentence is stored already built: the functions under test run while the table is
    // filled, before the first comparison.
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("expected");
    // Columns are passed from 0 and spoken from 1, so 0 gives "Colonne 1" and 6 gives "Colonne 7".
    QTest::newRow("column 1 full") << FullColumnSentence(0) << "Colonne 1 pleine.";
    QTest::newRow("column 7 full") << FullColumnSentence(6) << "Colonne 7 pleine.";
    QTest::newRow("new game, the person red")
        << NewGameSentence(true) << "Nouvelle partie : vous avez les rouges, à vous de jouer.";
    QTest::newRow("new game, the person yellow")
        << NewGameSentence(false) << "Nouvelle partie : vous avez les jaunes, la machine commence.";
    QTest::newRow("the person's move") << PersonMoveSentence(0) << "Vous jouez en colonne 1. La machine réfléchit.";
    QTest::newRow("the machine's move") << MachineMoveSentence(2) << "La machine joue en colonne 3.";
    QTest::newRow("the machine's opening") << OpeningMoveSentence(0) << "La machine commence en colonne 1. À vous.";
    // Cells 1 to 42 from the bottom-left corner, 7 to a row.
    QTest::newRow("red wins in a row, the person's")
        << WinSentence(RED, true, 2, 5) << "Rouge gagne : vous avez gagné, colonnes 2 à 5, rangée 1.";
    // Cell 10 is column (10 - 1) % 7 + 1 = 3, row (10 - 1) / 7 + 1 = 2; cell 31 is column 3, row
    // 5.
    QTest::newRow("yellow wins in a column, the machine's")
        << WinSentence(YELLOW, false, 10, 31) << "Jaune gagne : la machine a gagné, colonne 3, rangées 2 à 5.";
    QTest::newRow("red wins on a diagonal, the machine's")
        << WinSentence(RED, false, 1, 25)
        << "Rouge gagne : la machine a gagné, en diagonale, de colonne 1, rangée 1 à colonne 4, rangée 4.";
    // The ends come as 25 then 7, yet the sentence starts from cell 7, the lower one: column 7,
    // row 1.
    QTest::newRow("an anti-diagonal, its ends either way")
        << WinSentence(YELLOW, true, 25, 7)
        << "Jaune gagne : vous avez gagné, en diagonale, de colonne 7, rangée 1 à colonne 4, rangée 4.";
    QTest::newRow("five in a row") << WinSentence(RED, true, 37, 41)
                                   << "Rouge gagne : vous avez gagné, colonnes 2 à 6, rangée 6.";
    QTest::newRow("draw") << DrawSentence() << "Plateau plein : partie nulle.";
    QTest::newRow("a key after the end") << GameOverSentence() << "Partie terminée. Ctrl+N pour une nouvelle partie.";
    QTest::newRow("a key during the think") << StillThinkingSentence() << "La machine réfléchit.";
    QTest::newRow("left edge") << EdgeSentence(0) << "Colonne 1, bord gauche.";
    QTest::newRow("right edge") << EdgeSentence(6) << "Colonne 7, bord droit.";
    QTest::newRow("top of a column") << ColumnEndSentence(true) << "Haut de la colonne.";
    QTest::newRow("bottom of a column") << ColumnEndSentence(false) << "Bas de la colonne.";
    QTest::newRow("an empty cell") << CellName(1, EMPTY) << "Colonne 1, rangée 1 : vide";
    QTest::newRow("a red cell at the top right") << CellName(42, RED) << "Colonne 7, rangée 6 : rouge";
    QTest::newRow("any other code is yellow, as painted") << CellName(18, 3) << "Colonne 4, rangée 3 : jaune";
    const QString statistics[] = {"1200 / 340 / 5", "noeuds: 98765", "Hits:   3.44%", "Vitesse: 49382 n/s"};
    QTest::newRow("before any think") << ThinkingReport({}, {}, {}, {}, {}, false)
                                      << "La machine n'a pas encore réfléchi.";
    // The report drops the labels, padding and percent sign of the figures: "Hits:   3.44%" is
    // spoken as "3.44 pour cent".
    QTest::newRow("the latest think in plain words")
        << ThinkingReport("Niveau 9 / (+3) 4 4 3", statistics[0], statistics[1], statistics[2], statistics[3], false)
        << "Réflexion : profondeur 9, score +3. Suite attendue, en colonnes : 4, 4, 3. 98765 positions examinées, "
           "49382 par seconde. Table : 1200 positions gardées, 340 retrouvées, 5 refusées ; 3.44 pour cent des "
           "recherches y trouvent leur position.";
    // Ten moves go in and eight must come out. The section keeps the text before the second full
    // stop, which is why the expected string ends without one and the figures are left out of the
    // comparison.
    QTest::newRow("a long line: its first eight moves")
        << ThinkingReport("Niveau 14 / (-2) 1 2 3 4 5 6 7 1 2 3", statistics[0], statistics[1], statistics[2],
                          statistics[3], false)
               .section(QLatin1Char('.'), 0, 1)
        << "Réflexion : profondeur 14, score -2. Suite attendue, en colonnes : 1, 2, 3, 4, 5, 6, 7, 1";
    QTest::newRow("during a think: its line alone, the figures being the last think's")
        << ThinkingReport("Niveau 5 / (+0) 4 3", statistics[0], statistics[1], statistics[2], statistics[3], true)
        << "Réflexion en cours : profondeur 5, score +0. Suite attendue, en colonnes : 4, 3.";
    QTest::newRow("the keys' hint") << KeysHintSentence() << "F1 : les touches.";
    QTest::newRow("a level chosen") << LevelSentence("5 sec (moyen)") << "Niveau : 5 sec (moyen).";
    QTest::newRow("the keys, a line each")
        << KeysText()
        << "Les touches :\n1 à 7 : jouer dans cette colonne.\nGauche, Droite : choisir une colonne ; Entrée ou "
           "Espace la joue.\nHaut, Bas : lire les cases de la colonne.\nR : lire la réflexion de la machine.\n"
           "Ctrl+N : nouvelle partie.\nF10 : les menus.\nCtrl+Q : quitter.";
}

// What a column says it holds, from the bottom up, and how much room is left.
void SpeechTest::columnNames_data()
{
    QTest::addColumn<QString>("stones");  // the column's cells from the bottom: . empty, r red, j yellow
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "......" << 3 << "Colonne 4 : 6 cases libres";
    QTest::newRow("two stones") << "rj...." << 3 << "Colonne 4 : rouge, jaune, 4 cases libres";
    // One free cell takes the singular "case libre"; a full column says "pleine" instead of
    // counting zero.
    QTest::newRow("one cell left") << "rjrjr." << 0 << "Colonne 1 : rouge, jaune, rouge, jaune, rouge, 1 case libre";
    QTest::newRow("full") << "jjjrrr" << 6 << "Colonne 7 : jaune, jaune, jaune, rouge, rouge, rouge, pleine";
}

void SpeechTest::columnNames()
{
    QFETCH(QString, stones);
    QFETCH(int, column);
    QFETCH(QString, expected);
    std::uint8_t cells[CELLS + 1] = {};
    // Row 0 is the bottom, so the string reads upwards and must hold at least ROWS characters for
    // at() to stay in range.
    for (int row = 0; row < ROWS; ++row) {
        const QChar stone = stones.at(row);
        cells[CellAt(column, row)] = stone == 'r' ? RED : stone == 'j' ? YELLOW : EMPTY;
    }
    // A stone in the next column is not this column's.
    cells[(column + 1) % COLUMNS + 1] = RED;
    // The extra stone sits in the bottom row: cell 5 for column 3, and cell 1 for column 6, where
    // the modulo wraps round.
    QCOMPARE(ColumnName(column, cells), expected);
}

void SpeechTest::sentences()
{
    QFETCH(QString, said);
    QFETCH(QString, expected);
    // An exact comparison, so spaces, accents and punctuation count too.
    QCOMPARE(said, expected);
}

QTEST_MAIN(SpeechTest)

#include "speech_test.moc"
