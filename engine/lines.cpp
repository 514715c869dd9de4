// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The line tables, built once from a bordered board so that the evaluation never tests an edge.
#include "engine.h"

#include <cstring>

namespace {

constexpr int MAILBOX_COLUMNS = COLUMNS + 2;
constexpr int MAILBOX_SIZE = MAILBOX_COLUMNS * (ROWS + 2);

// The board with a border of -1 around it, laid out as the board: entry 9 * (row + 1) + column + 1
// holds cell 7 * row + column + 1.
// clang-format off
constexpr std::int8_t mailbox[MAILBOX_SIZE] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1,  1,  2,  3,  4,  5,  6,  7, -1,
    -1,  8,  9, 10, 11, 12, 13, 14, -1,
    -1, 15, 16, 17, 18, 19, 20, 21, -1,
    -1, 22, 23, 24, 25, 26, 27, 28, -1,
    -1, 29, 30, 31, 32, 33, 34, 35, -1,
    -1, 36, 37, 38, 39, 40, 41, 42, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1,
};
// clang-format on

// The directions of cellStep, on the mailbox.
constexpr int mailboxStep[DIRECTIONS] = {1, 9, 10, 8};

// The farthest cell within three steps from mailbox index i along `step`, without leaving the board.
int RunEnd(int i, int step)
{
    int end = 0;
    for (int taken = 0; taken < WINDOW_CELLS && mailbox[i] != -1; ++taken, i += step)
        end = mailbox[i];
    return end;
}

}  // namespace

void TEngine::InitLineTables()
{
    std::memset(cellWindows, 0, sizeof cellWindows);
    std::memset(lines, 0, sizeof lines);
    for (int i = 0; i < MAILBOX_SIZE; ++i) {
        if (mailbox[i] == -1)
            continue;
        const int cell = mailbox[i];
        int windows = 0;
        for (int d = 0; d < DIRECTIONS; ++d) {
            int first = RunEnd(i, -mailboxStep[d]);
            const int last = RunEnd(i, mailboxStep[d]);
            const int steps = (last - first) / cellStep[d];
            if (steps < WINDOW_CELLS - 1)
                first = 0;
            else
                windows += steps - (WINDOW_CELLS - 2);  // a run of n cells holds n - 3 windows
            lines[cell][d] = {std::int16_t(first), std::int16_t(last)};
        }
        cellWindows[cell] = std::int16_t(windows);
    }
}
