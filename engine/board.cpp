// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Dropping and lifting stones; the keys follow the stone by exclusive-or.
#include "engine.h"
#include "reference.h"

void TEngine::MakeMove(int column, std::uint8_t colour)
{
    const int cell = colTop[column];
    cells[cell] = colour;
    hash16 ^= key16[cell][colour];
    hash32 ^= key32[cell][colour];
    colTop[column] = std::int16_t(cell + COLUMNS);
}

void UnmakeMove(TEngine &engine, int column)
{
    engine.colTop[column] = std::int16_t(engine.colTop[column] - COLUMNS);
    const int cell = engine.colTop[column];
    engine.hash16 ^= engine.key16[cell][engine.cells[cell]];
    engine.hash32 ^= engine.key32[cell][engine.cells[cell]];
    engine.cells[cell] = EMPTY;
}

std::int16_t TEngine::CountStones() const
{
    std::int16_t stones = 0;
    for (int cell = 1; cell <= CELLS; ++cell)
        if (cells[cell] != EMPTY)
            ++stones;
    return stones;
}

// For asserts and tests: stones lie on each other from the bottom, the column tops sit on them,
// and the position keys are those of the stones on the board.
bool TEngine::IsConsistent() const
{
    std::uint16_t expected16 = 0;
    std::uint32_t expected32 = 0;
    for (int column = 0; column < COLUMNS; ++column) {
        int top = column + 1;
        while (top <= CELLS && cells[top] != EMPTY) {
            if (cells[top] != RED && cells[top] != YELLOW)
                return false;
            expected16 ^= key16[top][cells[top]];
            expected32 ^= key32[top][cells[top]];
            top += COLUMNS;
        }
        if (colTop[column] != top)
            return false;
        for (int cell = top; cell <= CELLS; cell += COLUMNS)
            if (cells[cell] != EMPTY)
                return false;
    }
    return cells[0] == EMPTY && hash16 == expected16 && hash32 == expected32;
}
