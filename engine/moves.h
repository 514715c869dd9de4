// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
//
// The search's move lists, read from a table by the set of full columns instead of testing each
// column's top at every node.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine.h"

namespace movelists {

inline constexpr int COLUMN_SETS = 1 << COLUMNS;
inline constexpr int centreFirst[COLUMNS] = {3, 4, 2, 1, 5, 0, 6};

// 32 bytes, a power of two, so that a set's list is found with a shift.
inline constexpr std::size_t OPEN_COLUMNS_BYTES = 32;
struct alignas(OPEN_COLUMNS_BYTES) OpenColumns {
    MoveEntry list[COLUMNS];  // entries from count on are not used; scores 0
    std::int16_t count;
};
static_assert(sizeof(OpenColumns) == OPEN_COLUMNS_BYTES);

// By the mask of full columns: the open ones in the order of GenerateMoves.
inline constexpr auto openColumns = [] {
    std::array<OpenColumns, COLUMN_SETS> lists{};
    for (int full = 0; full < COLUMN_SETS; ++full)
        for (const int column : centreFirst)
            if (!(full & (1 << column)))
                lists[full].list[lists[full].count++] = {std::int16_t(column), 0};
    return lists;
}();

// By the mask of full columns and a column: its index in the list of openColumns, -1 when full.
inline constexpr auto indexInOpen = [] {
    std::array<std::array<std::int8_t, COLUMNS>, COLUMN_SETS> index{};
    for (int full = 0; full < COLUMN_SETS; ++full) {
        index[full].fill(-1);
        for (int k = 0; k < openColumns[full].count; ++k)
            index[full][openColumns[full].list[k].column] = std::int8_t(k);
    }
    return index;
}();

}  // namespace movelists

// Copies all seven entries whole, in one go: entries from the count on are never read, and the
// scores of the lists below the root are never read either (only the saved root list has any).
inline std::int16_t TEngine::ListOpenColumns(int ply, std::uint16_t fullColumns)
{
    const movelists::OpenColumns &open = movelists::openColumns[fullColumns];
    std::memcpy(moves[ply], open.list, sizeof open.list);
    return open.count;
}

// PromoteMove on the list ListOpenColumns has just written, with the column's place read rather
// than searched for.
inline void TEngine::PromoteOpenColumn(int column, int ply, std::uint16_t fullColumns)
{
    const int k = movelists::indexInOpen[fullColumns][column];
    if (k > 0)
        std::swap(moves[ply][0], moves[ply][k]);
}
