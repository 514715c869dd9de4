// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
//
// The search's move lists, read from a table by the set of full columns instead of testing each
// column's top at every node.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// By the mask of full columns and a choice: 0 for the open columns as they are, c + 1 for the same
// list with column c exchanged with the first entry when c is open (PromoteMove), so that a node
// below the root reads its whole list and copies nothing. NO_HASH_MOVE + 1 wraps to choice 0.
inline constexpr int LIST_CHOICES = COLUMNS + 1;
static_assert(std::uint8_t(NO_HASH_MOVE + 1) == 0);
inline constexpr auto orderedOpenColumns = [] {
    std::array<std::array<OpenColumns, LIST_CHOICES>, COLUMN_SETS> lists{};
    for (int full = 0; full < COLUMN_SETS; ++full) {
        for (int choice = 0; choice < LIST_CHOICES; ++choice) {
            OpenColumns &open = lists[full][choice];
            open = openColumns[full];
            for (int k = 1; k < open.count; ++k)
                if (open.list[k].column == choice - 1)
                    std::swap(open.list[0], open.list[k]);
        }
    }
    return lists;
}();

// The list of a node below the root, whose table's move is hashMove (NO_HASH_MOVE: none).
inline const OpenColumns &OrderedOpenColumns(std::uint16_t fullColumns, std::uint8_t hashMove)
{
    return orderedOpenColumns[fullColumns][std::uint8_t(hashMove + 1)];
}

}  // namespace movelists
