// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Move lists: the centre-first order, the table move brought to the front, the sorted root list.
#include <algorithm>
#include <cstring>

#include "engine_fixture.h"
#include "moves.h"

namespace {

// Checks how move lists are built and ordered, on rows of the engine's moves array that the tests
// fill by hand or through the engine. GenerateMoves writes the open columns of a row, PromoteMove
// brings one of them to the front, and SortRootMoves orders the first rootCount entries of
// ROOT_LIST_ROW by score. PrepareRootMoves ties these to the root through rootListSaved, and the
// last test compares the lookup lists of the search with what GenerateMoves and PromoteMove
// produce.
class MovesTest : public ::testing::Test {
protected:
    RecordingView view;
    // Declared after view, whose address it is given, so that it is destroyed first.
    std::unique_ptr<TEngine> engine = MakeEngine(&view);

    // Overwrites only the first columns.size() entries of the row; later entries keep what they
    // held. Entries without a given score get 0.
    void SetList(int row, const std::vector<int> &columns, const std::vector<int> &scores = {})
    {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            engine->moves[row][i].column = std::int16_t(columns[i]);
            engine->moves[row][i].score = std::int16_t(i < scores.size() ? scores[i] : 0);
        }
    }
};

TEST_F(MovesTest, GenerateMovesListsOpenColumnsFromTheCentre)
{
    struct Case {
        const char *what;
        std::vector<int> colTop;
        std::vector<int> expected;
    };
    // colTop holds the number of the lowest free cell, counted from 1 with seven to a row. Column
    // 3 starts at 4 and gains 7 per stone, so six stones give 46; values above 42 mean a full
    // column.
    const Case cases[] = {
        {"empty board", {1, 2, 3, 4, 5, 6, 7}, {3, 4, 2, 1, 5, 0, 6}},
        {"centre column full", {1, 2, 3, 46, 5, 6, 7}, {4, 2, 1, 5, 0, 6}},
        {"only column 6 open", {43, 44, 45, 46, 47, 48, 42}, {6}},
        {"top cells free, one below each", {36, 37, 38, 39, 40, 41, 42}, {3, 4, 2, 1, 5, 0, 6}},
        {"edge columns full", {43, 9, 17, 25, 33, 41, 49}, {3, 4, 2, 1, 5}},
        {"full board", {43, 44, 45, 46, 47, 48, 49}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int column = 0; column < COLUMNS; ++column)
            engine->colTop[column] = std::int16_t(c.colTop[column]);
        // -7 is no column and the scores differ by position, so a write past the count or to a
        // score shows up below.
        SetList(4, {-7, -7, -7, -7, -7, -7, -7}, {11, 12, 13, 14, 15, 16, 17});
        const int count = engine->GenerateMoves(4);
        ASSERT_EQ(count, int(c.expected.size()));
        EXPECT_EQ(ListColumns(*engine, 4, count), c.expected);
        for (int i = 0; i < COLUMNS; ++i)
            EXPECT_EQ(engine->moves[4][i].score, 11 + i) << "scores are not touched";
        for (int i = count; i < COLUMNS; ++i)
            EXPECT_EQ(engine->moves[4][i].column, -7) << "nothing written past the count";
    }
}

TEST_F(MovesTest, PromoteMoveExchangesWithTheFirstEntry)
{
    struct Case {
        int column;
        int count;
        std::vector<int> expected;
    };
    // The two entries trade places and nothing shifts: promoting 5 puts 3 where 5 stood. Column 0
    // is at index 5, so a count of 5 misses it and a count of 6 finds it.
    const Case cases[] = {
        {5, 7, {5, 4, 2, 1, 3, 0, 6}}, {6, 7, {6, 4, 2, 1, 5, 0, 3}},
        {4, 7, {4, 3, 2, 1, 5, 0, 6}}, {3, 7, {3, 4, 2, 1, 5, 0, 6}},  // already first
        {6, 6, {3, 4, 2, 1, 5, 0, 6}},                                 // at the count: not part of the list
        {0, 5, {3, 4, 2, 1, 5, 0, 6}},                                 // beyond the count
        {0, 6, {0, 4, 2, 1, 5, 3, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " count " << c.count);
        // Refilled for each case because the exchange alters the row. Each score is ten times its
        // column, which ties the two together wherever the entry ends up.
        SetList(7, {3, 4, 2, 1, 5, 0, 6}, {30, 40, 20, 10, 50, 0, 60});
        PromoteMove(*engine, c.column, 7, c.count);
        EXPECT_EQ(ListColumns(*engine, 7, COLUMNS), c.expected);
        for (int i = 0; i < COLUMNS; ++i)
            EXPECT_EQ(engine->moves[7][i].score, 10 * engine->moves[7][i].column) << "entries move whole";
    }
}

TEST_F(MovesTest, PromoteMoveOfAnAbsentColumnChangesNothing)
{
    SetList(9, {4, 2, 1, 5, 0, 6}, {1, 2, 3, 4, 5, 6});
    PromoteMove(*engine, 3, 9, 6);
    EXPECT_EQ(ListColumns(*engine, 9, 6), (std::vector<int>{4, 2, 1, 5, 0, 6}));
}

TEST_F(MovesTest, SortRootMovesHighestFirstAndStable)
{
    struct Case {
        const char *what;
        std::vector<int> columns, scores;
        std::vector<int> expected;
    };
    // In the 16-bit case, 30000 minus -30000 is 60000, which wraps to -5536 in an int16_t; a
    // comparison by such a difference would reverse the order.
    const Case cases[] = {
        {"three scores", {3, 4, 2}, {12, -5, 40}, {2, 3, 4}},
        {"ties keep their order", {3, 4, 2, 1, 5}, {10, 20, 10, 20, 10}, {4, 1, 3, 2, 5}},
        {"all equal", {3, 4, 2, 1, 5, 0, 6}, {7, 7, 7, 7, 7, 7, 7}, {3, 4, 2, 1, 5, 0, 6}},
        {"differences beyond 16 bits", {3, 4, 2}, {-30000, 30000, -9999}, {4, 2, 3}},
        {"wins and losses", {3, 4, 2, 1}, {-9998, 9997, 0, 9999}, {1, 4, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetList(ROOT_LIST_ROW, c.columns, c.scores);
        engine->rootCount = std::int16_t(c.columns.size());
        engine->SortRootMoves();
        EXPECT_EQ(ListColumns(*engine, ROOT_LIST_ROW, engine->rootCount), c.expected);
        for (int i = 0; i < engine->rootCount; ++i) {
            const auto at = std::find(c.columns.begin(), c.columns.end(), engine->moves[ROOT_LIST_ROW][i].column);
            EXPECT_EQ(engine->moves[ROOT_LIST_ROW][i].score, c.scores[at - c.columns.begin()]) << "entries move whole";
        }
    }
}

TEST_F(MovesTest, SortRootMovesSortsOnlyTheRootCount)
{
    // Column 1 has the highest score but stands at index 3, outside a rootCount of 3, so it must
    // stay last.
    SetList(ROOT_LIST_ROW, {3, 4, 2, 1}, {1, 2, 3, 100});
    engine->rootCount = 3;
    engine->SortRootMoves();
    EXPECT_EQ(ListColumns(*engine, ROOT_LIST_ROW, 4), (std::vector<int>{2, 4, 3, 1}));
}

TEST_F(MovesTest, PrepareRootMovesSavesTheListOnceThenSortsIt)
{
    PlayMoves(*engine, "4444441");  // column 3 full
    // With 0 here the first call builds the list from the board and sets the flag to 1; the second
    // call then starts from the saved list.
    engine->rootListSaved = 0;
    const int count = engine->PrepareRootMoves();
    EXPECT_EQ(count, 6);
    EXPECT_EQ(engine->rootCount, 6);
    EXPECT_EQ(engine->rootListSaved, 1);
    EXPECT_EQ(ListColumns(*engine, 1, 6), (std::vector<int>{4, 2, 1, 5, 0, 6}));
    EXPECT_EQ(ListColumns(*engine, ROOT_LIST_ROW, 6), (std::vector<int>{4, 2, 1, 5, 0, 6}));

    // Scores as a root search leaves them; the next root search gets the list sorted by them.
    const int scores[] = {5, -3, 5, 60, 0, 5};
    // Scores go by position in 4 2 1 5 0 6: column 5 gets 60, columns 4, 1 and 6 tie at 5, column
    // 0 gets 0 and column 2 gets -3. Sorted stably, that is 5 4 1 6 0 2.
    for (int i = 0; i < 6; ++i)
        engine->moves[ROOT_LIST_ROW][i].score = std::int16_t(scores[i]);
    // Wipes the working row, so the second call has to fill it again from the saved list.
    SetList(1, {-1, -1, -1, -1, -1, -1});
    EXPECT_EQ(engine->PrepareRootMoves(), 6);
    EXPECT_EQ(ListColumns(*engine, 1, 6), (std::vector<int>{5, 4, 1, 6, 0, 2}));
    EXPECT_EQ(ListColumns(*engine, ROOT_LIST_ROW, 6), (std::vector<int>{5, 4, 1, 6, 0, 2}));
    EXPECT_EQ(engine->moves[1][0].score, 60);
}

}  // namespace

namespace {

// Below the root the search reads its list from a table by the set of full columns and the
// table's move: for every set, the list GenerateMoves gives from the column tops, and for every
// column the list PromoteMove then makes of it.
TEST_F(MovesTest, TheSearchReadsTheListsOfGenerateMovesAndPromoteMove)
{
    // Bit c of full stands for column c, which gives 128 sets, from no column full to all seven.
    for (int full = 0; full < 1 << COLUMNS; ++full) {
        SCOPED_TRACE("full columns " + std::to_string(full));
        std::memset(engine->cells, EMPTY, sizeof engine->cells);
        for (int column = 0; column < COLUMNS; ++column) {
            const bool isFull = full & (1 << column);
            // The remainder stays below ROWS, so an open column keeps at least one free cell.
            const int height = isFull ? ROWS : column % ROWS;  // open columns of several heights
            for (int row = 0; row < height; ++row)
                engine->cells[CellAt(column, row)] = (row + column) % 2 ? RED : YELLOW;
            // For a full column this is the cell number just above the board, as in the
            // GenerateMoves cases.
            engine->colTop[column] = std::int16_t(CellAt(column, height));
        }
        engine->PrepareDropPlaces();
        SearchState state;
        engine->StateOfBoard(state, RED);
        // The set is the lookup key below, so a wrong one would compare the lists of two different
        // boards.
        ASSERT_EQ(state.fullColumns, full);
        const auto columnsOf = [](const movelists::OpenColumns &open) {
            std::vector<int> columns;
            for (int i = 0; i < open.count; ++i)
                columns.push_back(open.list[i].column);
            return columns;
        };
        const int count = engine->GenerateMoves(5);
        EXPECT_EQ(columnsOf(movelists::OrderedOpenColumns(state.fullColumns, NO_HASH_MOVE)),
                  ListColumns(*engine, 5, count));
        // Full columns are tried too: PromoteMove does not find them, so the lookup must return
        // the plain order.
        for (int column = 0; column < COLUMNS; ++column) {
            SCOPED_TRACE("table's move " + std::to_string(column));
            // Generated afresh because the previous pass left its exchange in the row, and
            // exchanges would pile up.
            engine->GenerateMoves(5);
            PromoteMove(*engine, column, 5, count);
            EXPECT_EQ(columnsOf(movelists::OrderedOpenColumns(state.fullColumns, std::uint8_t(column))),
                      ListColumns(*engine, 5, count));
        }
    }
}

}  // namespace
