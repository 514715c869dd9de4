// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The sentences a screen reader is given to say of the game, and the names of the board's columns
// and cells; columns are counted from 0 here and named from 1, rows are named from 1 at the
// bottom, cells numbered as in the engine.
#pragma once

#include <cstdint>

#include <QString>

QString FullColumnSentence(int column);
QString NewGameSentence(bool personRed);
QString PersonMoveSentence(int column);
QString MachineMoveSentence(int column);
QString OpeningMoveSentence(int column);
// `colour`: the winner's; `personWon`: whether that is the person's; the four (or more) in a
// row goes from `firstCell` to `lastCell`. The machine's winning stone is told as its move first.
QString WinSentence(std::uint8_t colour, bool personWon, int firstCell, int lastCell);
QString DrawSentence();
// A key once the game is over.
QString GameOverSentence();
// The keys, a line each, as F1 shows and reads them.
QString KeysText();
// Said once, after the first game's news: where the keys are told.
QString KeysHintSentence();
// A level just chosen, `item` its menu item's text.
QString LevelSentence(const QString &item);
// A key while the machine thinks.
QString StillThinkingSentence();
// Left at column 1, Right at column 7.
QString EdgeSentence(int column);
// Up at the top row, Down at the column itself.
QString ColumnEndSentence(bool top);

// A column as its stones fill it from the bottom, `cells` as the engine numbers them.
QString ColumnName(int column, const std::uint8_t *cells);
QString CellName(int cell, std::uint8_t code);

// The latest think in plain words: its depth, score and expected line as columns, then the four
// statistics with what they count; during a think, its line so far alone. Before any think, that
// there was none.
QString ThinkingReport(const QString &variation, const QString &tableText, const QString &nodesText,
                       const QString &hitsText, const QString &speedText, bool thinking);
