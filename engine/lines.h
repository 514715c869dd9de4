// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board's lines seen whole, for the search's evaluation of a drop: every row, column and
// diagonal long enough for a window, with the content of each line kept as one base-3 number
// (digit 0 empty, 1 red, 2 yellow; the bottom or left cell is the lowest digit). A precomputed
// table then gives, for a line's content and the place of the new stone in it, what the stone's
// windows along that line are worth.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine.h"

namespace lines {

inline constexpr int ROW_LINES = ROWS;
inline constexpr int COLUMN_LINES = COLUMNS;
inline constexpr int DIAGONAL_LINES = 6;  // per slope, those with room for a window
static_assert(LINE_COUNT == ROW_LINES + COLUMN_LINES + 2 * DIAGONAL_LINES);
inline constexpr int NO_LINE = 0;  // line 0 stays empty and its table entry is 0

// Lines that share a length and the row parities of their cells share a table. Rows lie on one
// row; the cells of columns and diagonals climb one row per step.
struct LineShape {
    int length;
    int firstRowParity;
    int rowClimb;
};
inline constexpr int SHAPES = 6;
inline constexpr LineShape shapes[SHAPES] = {{7, 0, 0}, {7, 1, 0}, {6, 0, 1}, {5, 0, 1}, {5, 1, 1}, {4, 0, 1}};

constexpr int Power3(int n) { return n == 0 ? 1 : 3 * Power3(n - 1); }

// Offset of each shape's table in the flat table of drop values, whose entry 0 serves NO_LINE.
inline constexpr auto shapeBase = [] {
    std::array<int, SHAPES + 1> base{};
    base[0] = 1;
    for (int s = 0; s < SHAPES; ++s)
        base[s + 1] = base[s] + shapes[s].length * Power3(shapes[s].length);
    return base;
}();
inline constexpr int DROP_VALUE_ENTRIES = shapeBase[SHAPES];

// Where a cell sits in its line along one direction, by the digit of the stone put there
// (0 red, 1 yellow here): what the stone adds to the line's code, and where the values of such a
// stone are, to be indexed by the line's code without it. NO_LINE adds 0 and finds 0.
struct LinePlace {
    std::uint8_t line;
    std::uint16_t codeStep[2];
    std::uint32_t valueBase[2];
};
inline constexpr int DigitIndex(std::uint8_t colour) { return colour >> 2; }
static_assert(DigitIndex(RED) == 0 && DigitIndex(YELLOW) == 1);

inline constexpr auto linePlaces = [] {
    std::array<std::array<LinePlace, DIRECTIONS>, CELLS + 1> places{};
    int line = 0;
    // Walks a line from (row, column) by (rowStep, columnStep) and records its cells.
    auto addLine = [&](int direction, int row, int column, int rowStep, int columnStep) {
        int length = 0;
        for (int r = row, c = column; r >= 0 && r < ROWS && c >= 0 && c < COLUMNS; r += rowStep, c += columnStep)
            ++length;
        if (length < WINDOW_CELLS)
            return;
        ++line;
        int shape = 0;
        while (!(shapes[shape].length == length && shapes[shape].rowClimb == (rowStep != 0) &&
                 shapes[shape].firstRowParity == row % 2))
            ++shape;
        for (int k = 0; k < length; ++k) {
            const int cell = COLUMNS * (row + k * rowStep) + column + k * columnStep + 1;
            const int weight = Power3(k);
            const std::uint32_t valueBase = std::uint32_t(shapeBase[shape] + k * Power3(length));
            places[cell][direction] = {std::uint8_t(line),
                                       {std::uint16_t(weight), std::uint16_t(2 * weight)},
                                       {valueBase + std::uint32_t(weight), valueBase + std::uint32_t(2 * weight)}};
        }
    };
    for (int row = 0; row < ROWS; ++row)
        addLine(0, row, 0, 0, 1);
    for (int column = 0; column < COLUMNS; ++column)
        addLine(1, 0, column, 1, 0);
    for (int column = 0; column < COLUMNS; ++column)
        addLine(2, 0, column, 1, 1);
    for (int row = 1; row < ROWS; ++row)
        addLine(2, row, 0, 1, 1);
    for (int column = 0; column < COLUMNS; ++column)
        addLine(3, 0, column, 1, -1);
    for (int row = 1; row < ROWS; ++row)
        addLine(3, row, COLUMNS - 1, 1, -1);
    return places;
}();

}  // namespace lines

namespace lines {

// What the windows of a stone dropped at `place` are worth along its four lines, without the
// cell's centrality: a four in a row is worth WIN_VALUE on its own, and no other sum reaches it,
// with or without the centrality.
inline int LineSum(const DropPlace &place, const std::uint16_t *lineCode)
{
    return place.values[0][lineCode[place.line[0]]] + place.values[1][lineCode[place.line[1]]] +
           place.values[2][lineCode[place.line[2]]] + place.values[3][lineCode[place.line[3]]];
}

// What a stone dropped at `place` would be worth, as EvaluateMove gives it once it is there.
inline std::int16_t ValueAt(const DropPlace &place, const std::uint16_t *lineCode)
{
    const int value = LineSum(place, lineCode);
    return value >= WIN_VALUE ? WIN_VALUE : std::int16_t(value + place.centrality);
}

// The place in `places` (a row of dropPlaces) found `offset` bytes from its start.
inline const DropPlace &PlaceAt(const DropPlace *places, int offset)
{
    return *reinterpret_cast<const DropPlace *>(reinterpret_cast<const unsigned char *>(places) + offset);
}

// The state after a stone is dropped at `place` in the position of `parent`: every lane plus its
// step, as five vectors of eight lanes, the keys by the place's keys, and the child's side score
// and side.
using StateLanes = std::uint16_t __attribute__((vector_size(16)));
inline constexpr int STATE_VECTORS = (CODE_LANES + TOP_LANES) / 8;
static_assert(offsetof(SearchState, lineCode) == 0 && offsetof(DropPlace, codeStep) == 0 &&
              offsetof(SearchState, keys) == STATE_VECTORS * sizeof(StateLanes));

inline void MakeChild(SearchState &child, const SearchState &parent, const DropPlace &place, std::int16_t sideScore,
                      std::uint8_t side)
{
    const auto *from = reinterpret_cast<const unsigned char *>(&parent);
    const auto *step = reinterpret_cast<const unsigned char *>(&place);
    auto *to = reinterpret_cast<unsigned char *>(&child);
#pragma GCC unroll 8
    for (int k = 0; k < STATE_VECTORS; ++k) {
        StateLanes lanes, add;
        std::memcpy(&lanes, from + k * sizeof lanes, sizeof lanes);
        std::memcpy(&add, step + k * sizeof add, sizeof add);
        lanes += add;
        std::memcpy(to + k * sizeof lanes, &lanes, sizeof lanes);
    }
    // Through the same pointer as the lanes, so that the child's address is not worked out again.
    std::uint64_t keys;
    std::memcpy(&keys, from + offsetof(SearchState, keys), sizeof keys);
    keys ^= place.keys;
    std::memcpy(to + offsetof(SearchState, keys), &keys, sizeof keys);
    std::memcpy(to + offsetof(SearchState, sideScore), &sideScore, sizeof sideScore);
    std::memcpy(to + offsetof(SearchState, side), &side, sizeof side);
}

}  // namespace lines
