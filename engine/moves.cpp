// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Move lists: the open columns from the centre out, and the root's list by score. Below the root the
// search reads its lists, the table's move first, from moves.h; PromoteMove is their reference.
#include "engine.h"
#include "reference.h"

#include <algorithm>

std::int16_t TEngine::GenerateMoves(int ply)
{
    std::int16_t count = 0;
    MoveEntry *list = moves[ply];
    const auto addIfOpen = [&](int column) {
        if (colTop[column] <= TOP_ROW_START + column)  // its top cell is still free
            list[count++].column = std::int16_t(column);
    };
    // The centre first and the edges last, written out: this runs at every node that is not a leaf.
    addIfOpen(3);
    addIfOpen(4);
    addIfOpen(2);
    addIfOpen(1);
    addIfOpen(5);
    addIfOpen(0);
    addIfOpen(6);
    return count;
}

// An exchange with the first entry, not a shift: the moves in between keep their places.
void PromoteMove(TEngine &engine, int column, int ply, int count)
{
    MoveEntry *list = engine.moves[ply];
    for (int k = 0; k < count; ++k) {
        if (list[k].column == column) {
            if (k > 0)
                std::swap(list[0], list[k]);
            return;
        }
    }
}

// Highest score first, by insertion: stable, so that moves of equal score keep their order and a
// search repeats exactly, and with no buffer to allocate.
void TEngine::SortRootMoves()
{
    MoveEntry *list = moves[ROOT_LIST_ROW];
    for (int i = 1; i < rootCount; ++i) {
        const MoveEntry entry = list[i];
        int k = i;
        for (; k > 0 && int(entry.score) - int(list[k - 1].score) > 0; --k)
            list[k] = list[k - 1];
        list[k] = entry;
    }
}

std::int16_t TEngine::PrepareRootMoves()
{
    if (!rootListSaved) {
        const std::int16_t count = GenerateMoves(1);
        rootCount = count;
        std::copy(moves[1], moves[1] + count, moves[ROOT_LIST_ROW]);
        rootListSaved = 1;
        return count;
    }
    SortRootMoves();
    std::copy(moves[ROOT_LIST_ROW], moves[ROOT_LIST_ROW] + rootCount, moves[1]);
    return rootCount;
}
