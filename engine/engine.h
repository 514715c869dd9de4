// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The machine player: one flat record and the plain operations over it that the game and its
// tools use (those kept only for the tests are in reference.h).
//
// The board, seen from the front, with its cell numbers (0 is no cell):
//
//   row 5 | 36 37 38 39 40 41 42
//   row 4 | 29 30 31 32 33 34 35
//   row 3 | 22 23 24 25 26 27 28
//   row 2 | 15 16 17 18 19 20 21
//   row 1 |  8  9 10 11 12 13 14
//   row 0 |  1  2  3  4  5  6  7
//           c0 c1 c2 c3 c4 c5 c6      cell = 7 * row + column + 1
//
// Colour codes are 0 empty, 1 red, 5 yellow, so the sum of four cells tells how many stones of
// each colour they hold. Values, cells, depths and plies are 16-bit and wrap as such.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "view.h"

inline constexpr std::uint8_t EMPTY = 0;
inline constexpr std::uint8_t RED = 1;
inline constexpr std::uint8_t YELLOW = 5;
constexpr std::uint8_t OtherColour(std::uint8_t colour) { return std::uint8_t(6 - colour); }

inline constexpr int COLUMNS = 7;
inline constexpr int ROWS = 6;
inline constexpr int CELLS = COLUMNS * ROWS;  // 42; arrays by cell have CELLS + 1 entries
// A cell's column and row, both from 0, and the cell at a column and row, as drawn above.
inline constexpr int ColumnOfCell(int cell) { return (cell - 1) % COLUMNS; }
inline constexpr int RowOfCell(int cell) { return (cell - 1) / COLUMNS; }
inline constexpr int CellAt(int column, int row) { return COLUMNS * row + column + 1; }
inline constexpr int DIRECTIONS = 4;
inline constexpr int WINDOW_CELLS = 4;  // a window is four cells in a line
inline constexpr int COLOUR_CODES = 6;
inline constexpr int COLOURS = 2;         // red and yellow
inline constexpr int WINDOW_SUMS = 21;    // four cells of codes 0, 1 or 5 sum to 0..20
inline constexpr int MAX_PLY = 30;        // a node at this ply is always a leaf
inline constexpr int MAX_ITERATION = 29;  // the deepest iteration of a think
inline constexpr int ROOT_LIST_ROW = 30;  // row of `moves` holding the saved root list
// Rows and entries of pv, and the search's states: variations use rows 1..29 and entries up to 29;
// entry 30 takes what a copy two entries at a time carries past a variation's end, and row 30 the
// empty variation of a leaf searched from outside at ply 30.
inline constexpr int PV_ROWS = MAX_PLY + 1;
inline constexpr int PV_CHILD_STEP = PV_ROWS + 1;          // from pv[p][p] to pv[p + 1][p + 1]
inline constexpr int TOP_ROW_START = CELLS - COLUMNS + 1;  // cell of column 0 in the top row

inline constexpr std::int16_t WIN_VALUE = 10000;     // EvaluateMove's four in a row; table wins
inline constexpr std::int16_t WIN_THRESHOLD = 9901;  // |value| from here on is a win or a loss
inline constexpr std::int16_t FOUND_WIN = 9970;      // a think's result above this is a forced win
inline constexpr std::int16_t INFINITE_VALUE = 30000;
inline constexpr std::int16_t ASPIRATION = 200;
inline constexpr int CENTRALITY_WEIGHT = 3;  // a stone's value per window through its cell
inline constexpr std::uint8_t NO_HASH_MOVE = 255;
inline constexpr std::int64_t POLL_INTERVAL = 65536;  // nodes between two polls of the view in a search

inline constexpr std::int16_t cellStep[DIRECTIONS] = {1, 7, 8, 6};  // horizontal, vertical, diagonal, anti-diagonal

// Transposition table: 2^19 + 8 slots; the mask also clears bit 3, so slots above 524285 and
// those at 14 or 15 modulo 16 are never used.
inline constexpr std::uint32_t TABLE_SLOTS = (1u << 19) + 8;
inline constexpr std::uint32_t SLOT_MASK = 0x7FFF7;
inline constexpr int SLOTS_PER_PROBE = 8;

inline constexpr int LINE_COUNT = 25;  // rows, columns and diagonals with room for a window

enum Bound : std::uint8_t { BOUND_EMPTY = 0, BOUND_EXACT = 1, BOUND_UPPER = 2, BOUND_LOWER = 3 };

struct MoveEntry {
    std::int16_t column;  // 0..6, or -1 ending a variation
    std::int16_t score;   // meaningful only in the saved root list
};

struct LineSpan {
    std::int16_t first;  // 0: no four-cell window fits along this direction
    std::int16_t last;
};

// Both keys of a position in one word, laid out as a slot's checks are: hash16 in the low half,
// hash32 in the high one. A drop changes them with one exclusive-or, and a slot is checked with one
// compare.
constexpr std::uint64_t PositionKeys(std::uint16_t hash16, std::uint32_t hash32)
{
    return std::uint64_t(hash16) | std::uint64_t(hash32) << 32;
}
constexpr std::uint32_t Hash32Of(std::uint64_t keys) { return std::uint32_t(keys >> 32); }
constexpr std::uint16_t Hash16Of(std::uint64_t keys) { return std::uint16_t(keys); }

// One slot, 16 bytes: check16 @0, checkGap @2, check32 @4, horizon @8, value @10, bound @12,
// bestColumn @13, sideToMove @14; byte 15 is padding. All zero is an empty slot.
struct TTEntry {
    std::uint16_t check16;
    std::uint16_t checkGap;  // always 0, so that bytes 0..7 read as PositionKeys(check16, check32)
    std::uint32_t check32;
    std::int16_t horizon;  // game ply the result reaches: moveNumber + ply + remaining depth
    std::int16_t value;    // wins and losses are stored as +-WIN_VALUE
    std::uint8_t bound;
    std::uint8_t bestColumn;
    std::uint8_t sideToMove;

    std::uint64_t CheckWord() const
    {
        std::uint64_t word;
        std::memcpy(&word, this, sizeof word);
        return word;
    }
    void SetCheckWord(std::uint64_t keys) { std::memcpy(static_cast<void *>(this), &keys, sizeof keys); }
    bool Holds(std::uint64_t keys, std::uint8_t side) const
    {
        return CheckWord() == keys && bound != BOUND_EMPTY && sideToMove == side;
    }
};
static_assert(sizeof(TTEntry) == 16, "a table slot is 16 bytes");
static_assert(offsetof(TTEntry, check32) == 4 && std::endian::native == std::endian::little,
              "a slot's first eight bytes read as its keys");

// A search's value as a slot keeps it, and back. A win or a loss is worth 10000 - p, where p is
// the ply of the winning stone: it is stored as +-WIN_VALUE, with that stone's game ply
// (moveNumber + p) as its horizon, so that it reads back right in any later think, whose move
// number has grown. Any other value is stored as it is, with the game ply its search reached.
struct TableValue {
    std::int16_t value;
    std::int16_t horizon;
};
constexpr bool IsStoredWinOrLoss(std::int16_t value) { return value == WIN_VALUE || value == -WIN_VALUE; }
constexpr TableValue ValueToTable(int value, int ply, int depth, int moveNumber)
{
    const int size = value < 0 ? -value : value;
    if (size >= WIN_THRESHOLD)
        return {value > 0 ? WIN_VALUE : std::int16_t(-WIN_VALUE), std::int16_t(moveNumber + WIN_VALUE - size)};
    return {std::int16_t(value), std::int16_t(moveNumber + ply + depth)};
}
constexpr int ValueFromTable(std::int16_t value, std::int16_t horizon, int moveNumber)
{
    if (!IsStoredWinOrLoss(value))
        return value;
    const int distance = WIN_VALUE - (horizon - moveNumber);
    return value > 0 ? distance : -distance;
}
// Whether a slot's result serves a search that reaches game ply `reach`: a win or a loss always does.
constexpr bool TableValueReaches(std::int16_t value, std::int16_t horizon, int reach)
{
    return IsStoredWinOrLoss(value) || reach <= horizon;
}

// The search's lines, column tops and full columns are 16-bit lanes of a few vectors, so that a
// drop adds one record of steps to them all at once: 26 line codes (lines.h) padded to 32, then
// the seven column tops and the set of full columns.
inline constexpr int CODE_LANES = 32;
inline constexpr int TOP_LANES = COLUMNS + 1;

// What the search knows of the position at one ply. A child's is its parent's plus the steps of
// the stone's drop place, written whole, so that nothing is taken back after a child.
struct alignas(16) SearchState {
    std::uint16_t lineCode[CODE_LANES];  // line 0 and lanes past LINE_COUNT stay 0
    // Where the place of each column's top cell is in a row of dropPlaces, in bytes: that cell
    // times DROP_PLACE_BYTES, so that finding it takes no multiplication.
    std::int16_t topPlaceOffset[COLUMNS];
    std::uint16_t fullColumns;  // bit c: column c is full
    std::uint64_t keys;         // PositionKeys(hash16, hash32)
    std::int16_t sideScore;     // the running score seen by the side to move (LeafScore)
    std::uint8_t side;          // the colour to move
};

// A cell as a stone of one colour dropped there sees it: what the stone adds to each lane of the
// search's state, where its values lie in the table of drop values along its four lines, to be
// indexed by each line's code, and its keys. A direction with no window has line 0, whose code
// stays 0, and finds 0. A power of two in size, so that a cell's place is found with a shift.
inline constexpr std::size_t DROP_PLACE_BYTES = 128;
struct alignas(64) DropPlace {
    std::uint16_t codeStep[CODE_LANES];   // the stone's digit in its four lines, 0 elsewhere
    std::int16_t topOffsetStep[COLUMNS];  // a row of places, in bytes, for the cell's column; 0 elsewhere
    std::uint16_t fullBit;                // the column's bit in fullColumns when the cell is in the top row, else 0
    const std::int16_t *values[DIRECTIONS];
    std::uint8_t line[DIRECTIONS];
    std::int16_t centrality;  // what the windows through the cell add to any stone there
    std::uint64_t keys;       // PositionKeys(key16[cell][colour], key32[cell][colour])
};
static_assert(sizeof(DropPlace) == DROP_PLACE_BYTES);
static_assert((CELLS + COLUMNS) * DROP_PLACE_BYTES <= 32767, "a column top's place fits in its lane");
static_assert(offsetof(DropPlace, topOffsetStep) == offsetof(SearchState, topPlaceOffset) &&
                  offsetof(DropPlace, fullBit) == offsetof(SearchState, fullColumns),
              "a place's steps and a state's lanes line up");

// A byte per slot beside the table: 0 for an empty slot, otherwise SlotTag of the position it holds,
// so that a lookup reads only the slots whose tag matches. Never 0 for a stored position.
inline constexpr std::uint8_t TAG_STORED_BIT = 0x80;
inline std::uint8_t SlotTag(std::uint32_t hash32, std::uint8_t side)
{
    // The slot numbers come from the low bits of hash32 and hash16; the tag from the high byte of hash32.
    // A set bit rather than a test for 0: one bit less to tell positions apart, but no branch.
    return std::uint8_t(((hash32 >> 24) ^ side) | TAG_STORED_BIT);
}

// Releases the transposition table and its tags (table.cpp allocates them).
struct TableRelease {
    void operator()(TTEntry *slots) const;
    void operator()(std::uint8_t *tagBytes) const;
};

struct TEngine {
    std::uint8_t cells[CELLS + 1];
    std::int16_t cellWindows[CELLS + 1];
    LineSpan lines[CELLS + 1][DIRECTIONS];
    std::uint8_t machineColor;
    std::uint8_t humanColor;
    std::int16_t windowScore[WINDOW_SUMS];
    std::int16_t score;  // running evaluation of the searched variation, machine's side
    MoveEntry pv[PV_ROWS][PV_ROWS];
    MoveEntry moves[ROOT_LIST_ROW + 1][COLUMNS];
    std::int16_t colTop[COLUMNS];
    std::int16_t parity[COLOUR_CODES];
    std::int16_t rootCount;
    std::int16_t iterDepth;
    std::int64_t nodes;  // 64-bit: a long think passes 2^31 nodes
    std::int32_t timeLimit;
    // Set by the window when it closes during a think: the search unwinds at once and the think
    // plays nothing. Nothing else sets it, so a think that is not closed always runs to its end.
    std::uint8_t stopRequested;
    std::int16_t rootListSaved;
    std::int16_t humanToMove;
    std::int16_t moveNumber;
    std::uint16_t key16[CELLS + 1][COLOUR_CODES];
    std::uint32_t key32[CELLS + 1][COLOUR_CODES];
    std::uint32_t hash32;
    std::int64_t ttFailed;
    std::int64_t ttStored;
    std::int64_t ttHits;
    std::uint16_t hash16;
    std::unique_ptr<TTEntry[], TableRelease> table;

    // Beyond the game's state: the view, the cap of a measured think, the search's own states.
    EngineView *view;       // the window as the engine sees it, for the program's whole life
    std::int16_t depthCap;  // 0: the think is bounded by time; D: iterations 1..D, no clock
    // The search's own view of the positions it walks, by ply: the one it starts from is made
    // from the board by every call of Search from outside, each other one from its parent's by a
    // drop. The board itself, its keys and score are not touched while the search runs.
    SearchState searchStates[PV_ROWS];
    const std::int16_t *dropValues;                      // by line shape, place and code, for the current windowScore
    DropPlace dropPlaces[COLOURS][CELLS + 1];            // by colour (red, yellow) and cell, into dropValues
    std::int64_t nextPoll;                               // node count at which the search next gives the view its turn
    std::unique_ptr<std::uint8_t[], TableRelease> tags;  // SlotTag of each slot, 0 when it is empty
    std::uint8_t tableCleared;  // 1 once ClearTable has run: before it slots and tags are undefined

    // Board (board.cpp)
    void MakeMove(int column, std::uint8_t colour);
    std::int16_t CountStones() const;
    bool IsConsistent() const;  // rebuilds column tops and keys from the board and compares

    // Line tables (lines.cpp)
    void InitLineTables();

    // Evaluation (evaluation.cpp)
    void SetWindowScores(std::uint8_t human, std::uint8_t machine);
    std::int16_t EvaluateMove(int column) const;
    std::int16_t LeafScore(std::uint8_t side) const;
    void PrepareDropPlaces();  // for the current window scores, parities and keys
    // The board's line codes, column tops and keys, and the running score seen by `side`.
    void StateOfBoard(SearchState &state, std::uint8_t side) const;

    // Game flow (game.cpp)
    void NewGame(std::uint8_t human);
    int PlayHumanMove(int column);  // 0 accepted, 1 refused

    // Keys (keys.cpp)
    void DrawKeys();
    void RecomputeHash();

    // Transposition table (table.cpp)
    bool CreateTable();  // false when the table or its tags cannot be allocated; then neither is
    void ClearTable();
    bool TableTagsMatch() const;  // for asserts and tests: every tag is that of its slot
    // The lookup and the store of the position with these keys, as the search has them.
    TTEntry *ProbeTable(std::uint64_t keys, std::uint8_t side);
    void StoreTable(std::uint64_t keys, std::int16_t value, std::uint8_t bestColumn, std::int16_t horizon,
                    std::uint8_t bound, std::uint8_t side);
    // Brings the slots of the position with these keys, and their tags, towards the cache.
    void PrefetchSlots(std::uint64_t keys) const;

    // Move lists (moves.cpp; below the root, from a table by the full columns: moves.h)
    std::int16_t GenerateMoves(int ply);  // the root's first list; below it, the reference of moves.h
    void SortRootMoves();
    std::int16_t PrepareRootMoves();

    // Search (search.cpp)
    std::int16_t Search(std::int16_t ply, std::int16_t depth, std::int16_t alpha, std::int16_t beta, std::uint8_t side);
    // Search's own work, which a stop requested during a poll interrupts.
    std::int16_t SearchFrom(std::int16_t ply, std::int16_t depth, std::int16_t alpha, std::int16_t beta,
                            std::uint8_t side);
    // A node that is not a leaf, whose variation is `variation` (pv[ply][ply]). ROOT: the node at ply 1,
    // which lists its moves from the saved root list and records their scores; nothing below it
    // tests for the root. The node's position is `state`, searchStates[ply], and its side is to
    // move. Plies, depths, the window and values are plain ints here: they stay far inside 16 bits.
    template <bool ROOT>
    int SearchNode(const SearchState &state, MoveEntry *variation, int ply, int depth, int alpha, int beta);
    std::int16_t LeafNode(MoveEntry *variation, std::uint8_t side);
    void ClearPV();

    // Think (think.cpp)
    void ThinkAndPlay(std::uint8_t colour);
    void ShowVariation(std::int16_t value, std::int16_t depth);
};

// Process-wide random sources of the keys (keys.cpp).
void SeedLcgRandom(std::uint32_t seed);
std::int32_t LcgRandom();
std::uint32_t LaggedRandom();
