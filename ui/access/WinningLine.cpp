// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "WinningLine.h"

#include "engine.h"

namespace {

// Counts the like stones on both sides of a cell in each direction and keeps the ends of the
// longest run.
struct TStep {
    int column;
    int row;
};

// The four directions: horizontal, vertical, diagonal, anti-diagonal.
constexpr TStep STEPS[DIRECTIONS] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};

}  // namespace

TLineEnds LongestLineThrough(const std::uint8_t *cells, int cell)
{
    const int column = ColumnOfCell(cell);
    const int row = RowOfCell(cell);
    const auto same = [&](int c, int r) {
        // The bounds come first, so that a step over the edge ends the run before `cells` is read.
        return c >= 0 && c < COLUMNS && r >= 0 && r < ROWS && cells[CellAt(c, r)] == cells[cell];
    };
    TLineEnds ends{cell, cell};
    int longest = 0;
    for (const TStep &step : STEPS) {
        int back = 0;
        while (same(column - (back + 1) * step.column, row - (back + 1) * step.row)) {
            ++back;
        }
        int ahead = 0;
        while (same(column + (ahead + 1) * step.column, row + (ahead + 1) * step.row)) {
            ++ahead;
        }
        // With 2 behind and 1 ahead the line is 2 + 1 + 1 = 4 stones; of equal lines, the first in
        // STEPS stays.
        if (back + ahead + 1 > longest) {
            longest = back + ahead + 1;
            ends = {CellAt(column - back * step.column, row - back * step.row),
                    CellAt(column + ahead * step.column, row + ahead * step.row)};
        }
    }
    return ends;
}
