// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Dropping and lifting stones, and what they do to the column tops and the position keys.
#include <random>

#include "engine_fixture.h"

namespace {

// Plays stones with MakeMove, takes them back with UnmakeMove, and compares the engine's fields
// with cell numbers worked out by hand or with values saved earlier. A column's top is the number
// of its next free cell, and both keys are the XOR of one key per stone on the board. MakeMove and
// UnmakeMove update the keys step by step while RecomputeHash derives them from the cells, so
// tests that look at keys call RecomputeHash first for a known start. IsConsistent then checks
// that cells, tops and keys still agree.
class BoardTest : public ::testing::Test {
protected:
    // The engine keeps a pointer to the view, so the view is declared first: it is built before
    // the engine and destroyed after it.
    RecordingView view;
    std::unique_ptr<TEngine> engine = MakeEngine(&view);
};

TEST_F(BoardTest, NewGameEmptiesTheBoard)
{
    // Cells are numbered from 1, row by row from the bottom, so an empty column's next free cell
    // is column + 1.
    for (int column = 0; column < COLUMNS; ++column)
        EXPECT_EQ(engine->colTop[column], column + 1);
    EXPECT_EQ(engine->CountStones(), 0);
    EXPECT_TRUE(engine->IsConsistent());
}

TEST_F(BoardTest, DropAndLiftInTheCentreColumn)
{
    engine->RecomputeHash();
    const std::uint16_t hash16 = engine->hash16;
    const std::uint32_t hash32 = engine->hash32;

    engine->MakeMove(3, RED);
    EXPECT_EQ(engine->cells[4], RED);
    EXPECT_EQ(engine->colTop[3], 11);
    // The drop XORs in the key of this cell and colour; lifting the stone XORs the same key again,
    // which cancels it and restores the saved value.
    EXPECT_EQ(engine->hash16, hash16 ^ engine->key16[4][RED]);
    EXPECT_EQ(engine->hash32, hash32 ^ engine->key32[4][RED]);
    EXPECT_EQ(engine->CountStones(), 1);

    UnmakeMove(*engine, 3);
    EXPECT_EQ(engine->cells[4], EMPTY);
    EXPECT_EQ(engine->colTop[3], 4);
    EXPECT_EQ(engine->hash16, hash16);
    EXPECT_EQ(engine->hash32, hash32);
}

TEST_F(BoardTest, SixDropsFillAColumn)
{
    struct Case {
        int column;
        int cells[ROWS];
        int fullTop;
    };
    // Going up one row adds 7, so six drops in column 3 fill cells 4 to 39 and leave the top at 4
    // + 6 * 7 = 46. A top above 42 is how a full column is recognised.
    const Case cases[] = {
        {0, {1, 8, 15, 22, 29, 36}, 43},
        {3, {4, 11, 18, 25, 32, 39}, 46},
        {6, {7, 14, 21, 28, 35, 42}, 49},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column));
        engine->NewGame(RED);
        std::uint8_t colour = RED;
        for (int stone = 0; stone < ROWS; ++stone) {
            engine->MakeMove(c.column, colour);
            EXPECT_EQ(engine->cells[c.cells[stone]], colour);
            colour = OtherColour(colour);
        }
        EXPECT_EQ(engine->colTop[c.column], c.fullTop);
        EXPECT_GT(engine->colTop[c.column], CELLS);  // full
        EXPECT_EQ(engine->CountStones(), ROWS);
    }
}

TEST_F(BoardTest, AFullBoardHoldsFortyTwoStones)
{
    std::uint8_t colour = RED;
    // Six stones a column is an even number, so every column starts with red again and each row
    // ends up in a single colour. The count of 42 therefore also shows that MakeMove goes on
    // dropping after a four in a row.
    for (int column = 0; column < COLUMNS; ++column)
        for (int row = 0; row < ROWS; ++row, colour = OtherColour(colour))
            engine->MakeMove(column, colour);
    EXPECT_EQ(engine->CountStones(), 42);
    for (int column = 0; column < COLUMNS; ++column)
        EXPECT_GT(engine->colTop[column], CELLS);
}

// Random walks of drops and lifts: after every step the keys are those of the stones on the
// board, and lifting everything in reverse order brings both keys back to where they started.
TEST_F(BoardTest, DropsAndLiftsKeepTheKeysOfTheBoard)
{
    std::mt19937 random(20261218);
    for (int walk = 0; walk < 200; ++walk) {
        SCOPED_TRACE("walk " + std::to_string(walk));
        engine->NewGame(RED);
        PlayMoves(*engine, walk % 2 ? "4453" : "-");
        engine->RecomputeHash();
        const std::uint16_t start16 = engine->hash16;
        const std::uint32_t start32 = engine->hash32;
        std::vector<int> dropped;
        for (int step = 0; step < 60; ++step) {
            std::vector<int> open;
            for (int column = 0; column < COLUMNS; ++column)
                if (engine->colTop[column] <= CELLS)
                    open.push_back(column);
            // About one step in three lifts, so the board tends to fill. A lift is forced when no
            // column is open, which keeps the modulo by open.size() below from dividing by zero,
            // and is ruled out when the walk has no stone of its own left, so the starting stones
            // stay.
            const bool lift = !dropped.empty() && (open.empty() || random() % 3 == 0);
            if (lift) {
                // UnmakeMove takes the top stone of a column, so the lifts must follow the drops
                // in reverse.
                UnmakeMove(*engine, dropped.back());
                dropped.pop_back();
            } else {
                const int column = open[random() % open.size()];
                engine->MakeMove(column, random() % 2 ? RED : YELLOW);
                dropped.push_back(column);
            }
            ASSERT_TRUE(engine->IsConsistent()) << "after step " << step;
        }
        while (!dropped.empty()) {
            UnmakeMove(*engine, dropped.back());
            dropped.pop_back();
        }
        EXPECT_EQ(engine->hash16, start16);
        EXPECT_EQ(engine->hash32, start32);
    }
}

// The same stones dropped in different orders give the same keys, and RecomputeHash agrees.
TEST_F(BoardTest, KeysDependOnTheStonesNotOnTheirOrder)
{
    engine->RecomputeHash();
    EXPECT_EQ(engine->hash16, 0);
    EXPECT_EQ(engine->hash32, 0u);

    struct Drop {
        int column;
        std::uint8_t colour;
    };
    // Same cells, same colours: red 4, 5, 12; yellow 11, 3.
    const std::vector<Drop> orders[] = {
        {{3, RED}, {3, YELLOW}, {4, RED}, {2, YELLOW}, {4, RED}},
        {{4, RED}, {2, YELLOW}, {3, RED}, {4, RED}, {3, YELLOW}},
        {{2, YELLOW}, {4, RED}, {4, RED}, {3, RED}, {3, YELLOW}},
    };
    std::uint16_t first16 = 0;
    std::uint32_t first32 = 0;
    for (std::size_t i = 0; i < std::size(orders); ++i) {
        SCOPED_TRACE("order " + std::to_string(i));
        engine->NewGame(RED);
        engine->RecomputeHash();
        for (const Drop &drop : orders[i])
            engine->MakeMove(drop.column, drop.colour);
        if (i == 0) {
            first16 = engine->hash16;
            first32 = engine->hash32;
            // Keys that were all zero would make every order agree; a key other than zero shows
            // that the stones really count.
            EXPECT_NE(first32, 0u);
        }
        EXPECT_EQ(engine->hash16, first16);
        EXPECT_EQ(engine->hash32, first32);
        const std::uint16_t incremental16 = engine->hash16;
        const std::uint32_t incremental32 = engine->hash32;
        engine->RecomputeHash();
        EXPECT_EQ(engine->hash16, incremental16);
        EXPECT_EQ(engine->hash32, incremental32);
    }
}

TEST_F(BoardTest, ConsistencyCheckNoticesABrokenBoard)
{
    PlayMoves(*engine, "4453");
    engine->RecomputeHash();
    ASSERT_TRUE(engine->IsConsistent());

    // Flipping the lowest bit makes the key wrong, and flipping it again below repairs it, so that
    // the next check starts from a sound board.
    engine->hash32 ^= 1;
    EXPECT_FALSE(engine->IsConsistent()) << "a wrong key";
    engine->hash32 ^= 1;

    // One row too high, the top skips the free cell just below it; cells and keys are untouched.
    engine->colTop[3] = std::int16_t(engine->colTop[3] + COLUMNS);
    EXPECT_FALSE(engine->IsConsistent()) << "a column top above an empty cell";
    engine->colTop[3] = std::int16_t(engine->colTop[3] - COLUMNS);

    // Cell 40 is 5 * 7 + 4 + 1, the top row of column 4, which four moves cannot have built up to.
    engine->cells[40] = RED;
    EXPECT_FALSE(engine->IsConsistent()) << "a floating stone";
}

}  // namespace
