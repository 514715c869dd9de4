// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Sentences.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include "engine.h"

namespace {

// Turns moves, results, board contents and the machine's search figures into sentences to be
// spoken. The texts are French source strings looked up in the "Speech" translation context at
// each call, and are returned as they stand when no translation is found. The small helpers name a
// stone, a cell or a line, and the public functions fit those names into whole sentences. No game
// state is kept here: cells, columns and figures come in as arguments, with columns and rows
// counted from 0 and spoken from 1.
QString StoneName(std::uint8_t code)
{
    // As painted: any code but empty and red is a yellow stone.
    return code == EMPTY ? QCoreApplication::translate("Speech", "vide")
           : code == RED ? QCoreApplication::translate("Speech", "rouge")
                         : QCoreApplication::translate("Speech", "jaune");
}

QString CellPlace(int cell)
{
    return QCoreApplication::translate("Speech", "colonne %1, rangée %2")
        .arg(ColumnOfCell(cell) + 1)
        .arg(RowOfCell(cell) + 1);
}

// Where a line stands: one row or one column named once, a diagonal by its two ends.
QString LinePlace(int firstCell, int lastCell)
{
    // Sorted by cell number, so the two ends may come in either order: 12 and 9 give the same
    // sentence as 9 and 12.
    const int first = std::min(firstCell, lastCell);
    const int last = std::max(firstCell, lastCell);
    if (RowOfCell(first) == RowOfCell(last)) {
        return QCoreApplication::translate("Speech", "colonnes %1 à %2, rangée %3")
            .arg(ColumnOfCell(first) + 1)
            .arg(ColumnOfCell(last) + 1)
            .arg(RowOfCell(first) + 1);
    }
    if (ColumnOfCell(first) == ColumnOfCell(last)) {
        return QCoreApplication::translate("Speech", "colonne %1, rangées %2 à %3")
            .arg(ColumnOfCell(first) + 1)
            .arg(RowOfCell(first) + 1)
            .arg(RowOfCell(last) + 1);
    }
    // Neither a row nor a column is shared, so the line is taken for a diagonal and both ends are
    // named in full. From column 0, row 0 to column 3, row 3 it reads "en diagonale, de colonne 1,
    // rangée 1 à colonne 4, rangée 4".
    return QCoreApplication::translate("Speech", "en diagonale, de %1 à %2").arg(CellPlace(first), CellPlace(last));
}

// How many moves of the expected line are said: the rest changes with each reply.
constexpr int SPOKEN_LINE_MOVES = 8;

// The first number in `text`, as written there (digits and a point), or an empty string.
QString NumberIn(const QString &text)
{
    // The point is taken only with digits after it: "12.5 %" gives "12.5", but "12." gives "12".
    static const QRegularExpression number(QStringLiteral("(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QString FullColumnSentence(int column)
{
    return QCoreApplication::translate("Speech", "Colonne %1 pleine.").arg(column + 1);
}

QString NewGameSentence(bool personRed)
{
    return personRed
               ? QCoreApplication::translate("Speech", "Nouvelle partie : vous avez les rouges, à vous de jouer.")
               : QCoreApplication::translate("Speech", "Nouvelle partie : vous avez les jaunes, la machine commence.");
}

QString PersonMoveSentence(int column)
{
    return QCoreApplication::translate("Speech", "Vous jouez en colonne %1. La machine réfléchit.").arg(column + 1);
}

QString MachineMoveSentence(int column)
{
    return QCoreApplication::translate("Speech", "La machine joue en colonne %1.").arg(column + 1);
}

QString OpeningMoveSentence(int column)
{
    return QCoreApplication::translate("Speech", "La machine commence en colonne %1. À vous.").arg(column + 1);
}

QString WinSentence(std::uint8_t colour, bool personWon, int firstCell, int lastCell)
{
    // The three parts go in with a single arg() call, which does not search the inserted texts for
    // further place markers. LinePlace takes the winning line's two ends in either order.
    return QCoreApplication::translate("Speech", "%1 gagne : %2, %3.")
        .arg(colour == RED ? QCoreApplication::translate("Speech", "Rouge")
                           : QCoreApplication::translate("Speech", "Jaune"),
             personWon ? QCoreApplication::translate("Speech", "vous avez gagné")
                       : QCoreApplication::translate("Speech", "la machine a gagné"),
             LinePlace(firstCell, lastCell));
}

QString DrawSentence() { return QCoreApplication::translate("Speech", "Plateau plein : partie nulle."); }

QString GameOverSentence()
{
    return QCoreApplication::translate("Speech", "Partie terminée. Ctrl+N pour une nouvelle partie.");
}

QString StillThinkingSentence() { return QCoreApplication::translate("Speech", "La machine réfléchit."); }

QString EdgeSentence(int column)
{
    // Only column 0 is the left edge; any other value is announced as column 7, so call this for
    // the two outer columns only.
    return column == 0 ? QCoreApplication::translate("Speech", "Colonne 1, bord gauche.")
                       : QCoreApplication::translate("Speech", "Colonne 7, bord droit.");
}

QString ColumnEndSentence(bool top)
{
    return top ? QCoreApplication::translate("Speech", "Haut de la colonne.")
               : QCoreApplication::translate("Speech", "Bas de la colonne.");
}

// Lists the stones from the bottom up, then the room left above them. With red under yellow in
// column 2 and the other four cells empty, the result is "Colonne 3 : rouge, jaune, 4 cases
// libres".
QString ColumnName(int column, const std::uint8_t *cells)
{
    QStringList stones;
    int row = 0;
    // Stops at the first empty cell, which relies on stones being stacked without gaps: one above
    // a gap would be left out and counted as free. The row is tested first, so no cell beyond the
    // column's top is read.
    for (; row < ROWS && cells[CellAt(column, row)] != EMPTY; ++row) {
        stones << StoneName(cells[CellAt(column, row)]);
    }
    // `row` is now the number of stones: 0 for an empty column, ROWS for a full one.
    const int free = ROWS - row;
    stones << (free == 0   ? QCoreApplication::translate("Speech", "pleine")
               : free == 1 ? QCoreApplication::translate("Speech", "1 case libre")
                           : QCoreApplication::translate("Speech", "%1 cases libres").arg(free));
    return QCoreApplication::translate("Speech", "Colonne %1 : %2")
        .arg(column + 1)
        .arg(stones.join(QStringLiteral(", ")));
}

QString CellName(int cell, std::uint8_t code)
{
    return QCoreApplication::translate("Speech", "Colonne %1, rangée %2 : %3")
        .arg(ColumnOfCell(cell) + 1)
        .arg(RowOfCell(cell) + 1)
        .arg(StoneName(code));
}

QString KeysText()
{
    return QCoreApplication::translate("Speech",
                                       "Les touches :\n"
                                       "1 à 7 : jouer dans cette colonne.\n"
                                       "Gauche, Droite : choisir une colonne ; Entrée ou Espace la joue.\n"
                                       "Haut, Bas : lire les cases de la colonne.\n"
                                       "R : lire la réflexion de la machine.\n"
                                       "Ctrl+N : nouvelle partie.\n"
                                       "F10 : les menus.\n"
                                       "Ctrl+Q : quitter.");
}

QString KeysHintSentence() { return QCoreApplication::translate("Speech", "F1 : les touches."); }

QString LevelSentence(const QString &item) { return QCoreApplication::translate("Speech", "Niveau : %1.").arg(item); }

// Rebuilds a spoken report from display texts, picking the figures out by pattern. The expected
// line is required; the sentences on nodes and speed and on the table are added only when their
// own figures can be read, so a missing one shortens the report without spoiling the rest.
QString ThinkingReport(const QString &variation, const QString &tableText, const QString &nodesText,
                       const QString &hitsText, const QString &speedText, bool thinking)
{
    // "<caption> DEPTH / (SCORE) COLUMN COLUMN ...", whatever the caption's language.
    static const QRegularExpression line(QStringLiteral("(\\d+)\\s*/\\s*\\(([+-]?\\d+)\\)\\s*([\\d ]*)"));
    // For a text ending in "12 / (-3) 4 4 3" the captures are depth "12", score "-3" and columns
    // "4 4 3". The columns are spoken as written, with no 1 added.
    const QRegularExpressionMatch best = line.match(variation);
    // Without a depth and a score there is nothing to report, whatever the other texts hold.
    if (!best.hasMatch()) {
        return QCoreApplication::translate("Speech", "La machine n'a pas encore réfléchi.");
    }
    // Skipping empty parts keeps doubled or trailing spaces from becoming blank columns. mid()
    // accepts a shorter list, so three moves stay three and ten are cut to eight.
    const QStringList columns = best.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, SPOKEN_LINE_MOVES);
    const QString depthAndLine =
        QCoreApplication::translate("Speech", "profondeur %1, score %2. Suite attendue, en colonnes : %3.")
            .arg(best.captured(1), best.captured(2), columns.join(QStringLiteral(", ")));
    // During a think, the figures below the line are still the last think's.
    if (thinking) {
        return QCoreApplication::translate("Speech", "Réflexion en cours : %1").arg(depthAndLine);
    }
    QString report = QCoreApplication::translate("Speech", "Réflexion : %1").arg(depthAndLine);
    const QString nodes = NumberIn(nodesText);
    const QString speed = NumberIn(speedText);
    // The sentence needs both figures; if either text holds no digit, it is left out whole.
    if (!nodes.isEmpty() && !speed.isEmpty()) {
        report += QLatin1Char(' ') +
                  QCoreApplication::translate("Speech", "%1 positions examinées, %2 par seconde.").arg(nodes, speed);
    }
    // The table's three counts: positions stored, found again, and stores refused for want of room.
    const QStringList counts = tableText.split(QStringLiteral(" / "));
    const QString hits = NumberIn(hitsText);
    // The size check guards the three indexed reads below. "120 / 45 / 3" splits into three parts,
    // which are spoken just as they stand, while the hit rate is reduced to its number first.
    if (counts.size() == 3 && !hits.isEmpty()) {
        report +=
            QLatin1Char(' ') + QCoreApplication::translate("Speech",
                                                           "Table : %1 positions gardées, %2 retrouvées, %3 refusées ; "
                                                           "%4 pour cent des recherches y trouvent leur position.")
                                   .arg(counts[0], counts[1], counts[2], hits);
    }
    return report;
}
