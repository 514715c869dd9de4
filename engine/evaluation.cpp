// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Scoring a dropped stone from the four-cell windows through it; the same scan finds four in a row.
#include "engine.h"
#include "lines.h"
#include "reference.h"

#include <cstring>

namespace {

constexpr int THREAT_PARITY_BONUS = 50;

constexpr std::int16_t PERSON_ONE = 2, PERSON_TWO = 4, PERSON_THREE = 50;
constexpr std::int16_t MACHINE_ONE = 2, MACHINE_TWO = 5, MACHINE_THREE = 55;

}  // namespace

// Window values by role, indexed by the sum of the window's codes; mixed windows are worth 0.
void TEngine::SetWindowScores(std::uint8_t human, std::uint8_t machine)
{
    std::memset(windowScore, 0, sizeof windowScore);
    windowScore[human] = PERSON_ONE;
    windowScore[2 * human] = PERSON_TWO;
    windowScore[3 * human] = PERSON_THREE;
    windowScore[machine] = MACHINE_ONE;
    windowScore[2 * machine] = MACHINE_TWO;
    windowScore[3 * machine] = MACHINE_THREE;
    // Red's threats count on rows 0, 2, 4, yellow's on rows 1, 3, 5.
    parity[human] = human != RED;
    parity[machine] = machine != RED;
}

// Walks each direction's run with a running window sum; every window it forms holds the new
// stone. The search reads the same values from its line codes (ValueOfDrop).
std::int16_t TEngine::EvaluateMove(int column) const
{
    const int cell = colTop[column] - COLUMNS;
    const int colour = cells[cell];
    const int four = WINDOW_CELLS * colour;
    const int threat = (WINDOW_CELLS - 1) * colour;
    int value = 0;
    for (int d = 0; d < DIRECTIONS; ++d) {
        const int first = lines[cell][d].first;
        if (first == 0)
            continue;
        const int last = lines[cell][d].last;
        const int step = cellStep[d];
        int sum = 0;
        int tail = first;
        int lastEmpty = 0;  // in a threat window, its one empty cell
        for (int p = first, count = 1; p <= last; p += step, ++count) {
            if (cells[p] == EMPTY)
                lastEmpty = p;
            sum += cells[p];
            if (count < WINDOW_CELLS)
                continue;
            if (sum == four)
                return WIN_VALUE;
            if (sum == threat && RowOfCell(lastEmpty) % 2 == parity[colour])
                value += THREAT_PARITY_BONUS;
            value += windowScore[sum];
            sum -= cells[tail];
            tail += step;
        }
    }
    return std::int16_t(value + CENTRALITY_WEIGHT * cellWindows[cell]);
}

std::int16_t TEngine::LeafScore(std::uint8_t side) const { return side == machineColor ? score : std::int16_t(-score); }

// The search evaluates its drops from line codes and a table of drop values made from the current
// window scores and parities. Games use two sets of them (the person red or yellow); the tables of
// both stay built, and any other set replaces the one used least recently.
namespace {

struct DropValueTable {
    bool built;
    std::int16_t windowScore[WINDOW_SUMS];
    std::int16_t parity[COLOUR_CODES];
    std::int16_t values[lines::DROP_VALUE_ENTRIES];
};
constexpr int CACHED_TABLES = 2;
static_assert(CACHED_TABLES == 2, "one table in use, one other");
DropValueTable dropValueTables[CACHED_TABLES];
int leastRecentlyUsed;

constexpr int colourOfDigit[3] = {EMPTY, RED, YELLOW};

// What the windows along one line through `place` are worth to the stone there, in the line whose
// digits are `code`; the same rules as EvaluateMove, with WIN_VALUE for a four.
int LineValue(const lines::LineShape &shape, int place, int code, const std::int16_t *windowScore,
              const std::int16_t *parity)
{
    int colours[lines::shapes[0].length];
    for (int k = 0; k < shape.length; ++k, code /= 3)
        colours[k] = colourOfDigit[code % 3];
    const int colour = colours[place];
    if (colour == EMPTY)
        return 0;  // never looked up: the new stone is at its place
    int value = 0;
    const int firstStart = place >= WINDOW_CELLS - 1 ? place - (WINDOW_CELLS - 1) : 0;
    const int lastStart = place < shape.length - WINDOW_CELLS ? place : shape.length - WINDOW_CELLS;
    for (int start = firstStart; start <= lastStart; ++start) {
        int sum = 0, empty = -1;
        for (int k = start; k < start + WINDOW_CELLS; ++k) {
            sum += colours[k];
            if (colours[k] == EMPTY)
                empty = k;
        }
        if (sum == WINDOW_CELLS * colour)
            return WIN_VALUE;
        if (sum == (WINDOW_CELLS - 1) * colour && (shape.firstRowParity + shape.rowClimb * empty) % 2 == parity[colour])
            value += THREAT_PARITY_BONUS;
        value += windowScore[sum];
    }
    return value;
}

void Build(DropValueTable &table, const std::int16_t *windowScore, const std::int16_t *parity)
{
    std::memcpy(table.windowScore, windowScore, sizeof table.windowScore);
    std::memcpy(table.parity, parity, sizeof table.parity);
    table.values[0] = 0;
    for (int s = 0; s < lines::SHAPES; ++s) {
        const lines::LineShape &shape = lines::shapes[s];
        const int codes = lines::Power3(shape.length);
        for (int place = 0; place < shape.length; ++place)
            for (int code = 0; code < codes; ++code)
                table.values[lines::shapeBase[s] + place * codes + code] =
                    std::int16_t(LineValue(shape, place, code, windowScore, parity));
    }
    table.built = true;
}

const std::int16_t *DropValuesFor(const std::int16_t *windowScore, const std::int16_t *parity)
{
    for (int i = 0; i < CACHED_TABLES; ++i) {
        DropValueTable &table = dropValueTables[i];
        if (table.built && std::memcmp(table.windowScore, windowScore, sizeof table.windowScore) == 0 &&
            std::memcmp(table.parity, parity, sizeof table.parity) == 0) {
            leastRecentlyUsed = 1 - i;
            return table.values;
        }
    }
    DropValueTable &table = dropValueTables[leastRecentlyUsed];
    Build(table, windowScore, parity);
    leastRecentlyUsed = 1 - leastRecentlyUsed;
    return table.values;
}

}  // namespace

void TEngine::PrepareDropPlaces()
{
    dropValues = DropValuesFor(windowScore, parity);
    for (int digit = 0; digit < COLOURS; ++digit) {
        for (int cell = 0; cell <= CELLS; ++cell) {
            DropPlace &place = dropPlaces[digit][cell];
            place = DropPlace{};
            for (int d = 0; d < DIRECTIONS; ++d) {
                const lines::LinePlace &linePlace = lines::linePlaces[cell][d];
                place.values[d] = dropValues + linePlace.valueBase[digit];
                place.line[d] = linePlace.line;
                if (linePlace.line != lines::NO_LINE)
                    place.codeStep[linePlace.line] = linePlace.codeStep[digit];
            }
            place.centrality = std::int16_t(CENTRALITY_WEIGHT * cellWindows[cell]);
            const std::uint8_t colour = digit == lines::DigitIndex(RED) ? RED : YELLOW;
            place.keys = PositionKeys(key16[cell][colour], key32[cell][colour]);
            if (cell == 0)
                continue;  // no stone goes there: it steps nothing
            const int column = ColumnOfCell(cell);
            place.topOffsetStep[column] = std::int16_t(COLUMNS * DROP_PLACE_BYTES);
            place.fullBit = cell >= TOP_ROW_START ? std::uint16_t(1 << column) : std::uint16_t(0);
        }
    }
}

void TEngine::StateOfBoard(SearchState &state, std::uint8_t side) const
{
    state = SearchState{};
    for (int cell = 1; cell <= CELLS; ++cell) {
        if (cells[cell] == EMPTY)
            continue;
        const DropPlace &place = dropPlaces[lines::DigitIndex(cells[cell])][cell];
        for (int line = 0; line < CODE_LANES; ++line)
            state.lineCode[line] = std::uint16_t(state.lineCode[line] + place.codeStep[line]);
    }
    for (int column = 0; column < COLUMNS; ++column) {
        state.topPlaceOffset[column] = std::int16_t(colTop[column] * DROP_PLACE_BYTES);
        if (colTop[column] > TOP_ROW_START + column)
            state.fullColumns = std::uint16_t(state.fullColumns | 1 << column);
    }
    state.keys = PositionKeys(hash16, hash32);
    state.sideScore = LeafScore(side);
    state.side = side;
}

std::int16_t ValueOfDrop(const TEngine &engine, const SearchState &state, int cell, std::uint8_t colour)
{
    return lines::ValueAt(engine.dropPlaces[lines::DigitIndex(colour)][cell], state.lineCode);
}
