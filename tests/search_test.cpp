// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The principal-variation search: leaves, wins, the single-reply extension, and how it reads and
// writes the transposition table.
#include <cstdlib>

#include "engine_fixture.h"

namespace {

constexpr std::int16_t FULL = 30000;

class SearchTest : public ::testing::Test {
protected:
    RecordingView view;
    std::unique_ptr<TEngine> engine = MakeEngine(&view);

    // The position as a think leaves it before searching: keys from the board, counters zero.
    void Prepare()
    {
        engine->RecomputeHash();
        engine->ClearPV();
        engine->nodes = 0;
        engine->score = 0;
        engine->rootListSaved = 0;
    }

    std::vector<std::uint8_t> Cells() const { return {std::begin(engine->cells), std::end(engine->cells)}; }
};

TEST_F(SearchTest, LeavesReturnTheRunningScoreOfTheSideToMove)
{
    struct Case {
        std::int16_t ply, depth;
        std::uint8_t side;
        std::int16_t expected;  // machine yellow, score 120
    };
    const Case cases[] = {
        {2, 0, YELLOW, 120}, {2, 0, RED, -120}, {7, -3, YELLOW, 120}, {30, 5, RED, -120}, {30, 1, YELLOW, 120},
    };
    PlayMoves(*engine, "4453");
    Prepare();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "ply " << c.ply << " depth " << c.depth);
        engine->nodes = 0;
        engine->score = 120;
        EXPECT_EQ(engine->Search(c.ply, c.depth, -FULL, FULL, c.side), c.expected);
        EXPECT_EQ(engine->nodes, 1);
        EXPECT_EQ(engine->score, 120);
    }
    EXPECT_EQ(engine->ttStored, 0);
    EXPECT_EQ(engine->ttHits, 0);
}

TEST_F(SearchTest, NoLegalMoveIsADrawAndStoresNothing)
{
    SetDrawnBoard(*engine);
    Prepare();
    EXPECT_EQ(engine->Search(2, 3, -100, 100, RED), 0);
    EXPECT_EQ(engine->nodes, 1);
    EXPECT_EQ(engine->ttStored, 0);
    EXPECT_EQ(ProbeTable(*engine, RED), nullptr);
}

TEST_F(SearchTest, FirstMoveMakingFourEndsTheNode)
{
    // Red to move; column 3, the first one listed, completes the bottom row.
    const auto board = {".......", ".......", ".......", ".......", "YYY....", "RRR...."};
    struct Case {
        std::int16_t ply, depth, expected;
    };
    const Case cases[] = {{1, 5, 9999}, {2, 1, 9998}, {4, 6, 9996}, {21, 2, 9979}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "ply " << c.ply);
        SetBoard(*engine, board);
        engine->ClearTable();
        Prepare();
        for (MoveEntry &entry : engine->moves[1])
            entry.score = 777;
        const auto before = Cells();
        EXPECT_EQ(engine->Search(c.ply, c.depth, -FULL, FULL, RED), c.expected);
        EXPECT_EQ(engine->nodes, 1) << "no other move is tried";
        EXPECT_EQ(Variation(*engine, c.ply), std::vector<int>{3});
        EXPECT_EQ(engine->ttStored, 0);
        EXPECT_EQ(Cells(), before);
        EXPECT_TRUE(engine->IsConsistent());
        if (c.ply == 1) {
            EXPECT_EQ(engine->moves[ROOT_LIST_ROW][0].score, 777) << "no root score for the winning move";
        }
    }
}

// Only column 3 is open, with two free cells: each of the two nodes above the full board gets a
// ply more, so a depth-1 search reaches the full board.
TEST_F(SearchTest, ASingleReplyIsSearchedOnePlyDeeper)
{
    // The board as it looks, the top row first.
    // clang-format off
    SetBoard(*engine, {
        "YYR.YYR",
        "RRY.RRY",
        "YYRRYYR",
        "RRYYRRY",
        "YYRRYYR",
        "RRYYRRY",
    });
    // clang-format on
    Prepare();
    const int moveNumber = engine->moveNumber;
    EXPECT_EQ(engine->Search(2, 1, -FULL, FULL, RED), 0);
    EXPECT_EQ(engine->nodes, 3) << "ply 2, ply 3, and the full board at ply 4";
    const TTEntry *entry = ProbeTable(*engine, RED);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->horizon, moveNumber + 2 + 1 + 1);
    EXPECT_EQ(entry->bestColumn, 3);
    EXPECT_EQ(entry->bound, BOUND_EXACT);
    EXPECT_EQ(Variation(*engine, 2), (std::vector<int>{3, 3}));
}

TEST_F(SearchTest, DepthOneSearchesEachChildOnce)
{
    Prepare();  // empty board, machine yellow: red's stone scores for red
    EXPECT_EQ(engine->Search(2, 1, -FULL, FULL, RED), 35);
    EXPECT_EQ(engine->nodes, 1 + 7);
    EXPECT_EQ(Variation(*engine, 2), std::vector<int>{3});
}

// Variations left in pv by something else, below the row a search starts from, take no part in
// the one it finds: it gives the variation it gives after ClearPV.
TEST_F(SearchTest, ASearchFromOutsideTakesNoEarlierVariation)
{
    PlayMoves(*engine, "4453");
    Prepare();
    const std::int16_t value = engine->Search(2, 2, -FULL, FULL, YELLOW);
    const std::vector<int> variation = Variation(*engine, 2);
    ASSERT_EQ(variation.size(), 2u) << "the node's move and the reply";

    engine->ClearTable();
    Prepare();
    for (auto &row : engine->pv)
        for (MoveEntry &entry : row)
            entry.column = 6;  // as if an earlier search had left variations everywhere
    EXPECT_EQ(engine->Search(2, 2, -FULL, FULL, YELLOW), value);
    EXPECT_EQ(Variation(*engine, 2), variation);
}

// Whatever the depth, the children of a node at ply 29 are leaves: it finds what a depth-1
// search finds, with at most one second search per move.
TEST_F(SearchTest, ANodeAtPly29HasItsMoveAloneAndLeafChildren)
{
    PlayMoves(*engine, "4453");
    Prepare();
    const std::int16_t shallow = engine->Search(29, 1, -FULL, FULL, RED);
    const int shallowMove = engine->pv[29][29].column;
    EXPECT_EQ(engine->nodes, 1 + 7);

    Prepare();
    EXPECT_EQ(engine->Search(29, 6, -FULL, FULL, RED), shallow);
    EXPECT_EQ(engine->pv[29][29].column, shallowMove);
    EXPECT_LE(engine->nodes, 1 + 2 * 7);
}

TEST_F(SearchTest, SearchLeavesThePositionAsItFoundIt)
{
    PlayMoves(*engine, "4453332");
    Prepare();
    const auto before = Cells();
    const std::vector<std::int16_t> tops(std::begin(engine->colTop), std::end(engine->colTop));
    const std::uint16_t hash16 = engine->hash16;
    const std::uint32_t hash32 = engine->hash32;

    engine->score = -77;
    engine->Search(3, 6, -FULL, FULL, YELLOW);
    EXPECT_EQ(engine->score, -77);
    engine->score = 55;
    engine->Search(1, 6, -FULL, FULL, YELLOW);
    EXPECT_EQ(engine->score, 0) << "a root search starts and ends at 0";

    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(std::vector<std::int16_t>(std::begin(engine->colTop), std::end(engine->colTop)), tops);
    EXPECT_EQ(engine->hash16, hash16);
    EXPECT_EQ(engine->hash32, hash32);
    EXPECT_TRUE(engine->IsConsistent());
}

// The principal variation is a sequence of legal moves from the root.
TEST_F(SearchTest, ThePrincipalVariationCanBePlayed)
{
    PlayMoves(*engine, "4453");
    Prepare();
    const std::int16_t value = engine->Search(1, 8, -FULL, FULL, RED);
    const std::vector<int> variation = Variation(*engine, 1);
    ASSERT_GE(variation.size(), 1u);
    std::uint8_t colour = RED;
    int won = 0;
    for (const int column : variation) {
        ASSERT_FALSE(won) << "the variation goes on after four in a row";
        ASSERT_LE(engine->colTop[column], CELLS) << "column " << column << " is full";
        engine->MakeMove(column, colour);
        won = engine->EvaluateMove(column) == WIN_VALUE;
        colour = OtherColour(colour);
    }
    if (std::abs(value) < WIN_THRESHOLD) {
        EXPECT_FALSE(won);
    }
}

TEST_F(SearchTest, TheFullWindowScoresEveryRootMove)
{
    PlayMoves(*engine, "4453");
    Prepare();
    for (MoveEntry &entry : engine->moves[1])
        entry.score = 12345;
    const std::int16_t value = engine->Search(1, 4, -FULL, FULL, RED);
    ASSERT_EQ(engine->rootCount, 7);
    int best = -FULL;
    for (int i = 0; i < engine->rootCount; ++i) {
        EXPECT_NE(engine->moves[ROOT_LIST_ROW][i].score, 12345) << "root move " << i;
        best = std::max<int>(best, engine->moves[ROOT_LIST_ROW][i].score);
    }
    EXPECT_EQ(best, value);

    // A root search whose first move reaches beta leaves the others their earlier scores.
    engine->SortRootMoves();  // stable: PrepareRootMoves finds them in this order again
    std::vector<MoveEntry> sorted(engine->moves[ROOT_LIST_ROW], engine->moves[ROOT_LIST_ROW] + 7);
    engine->Search(1, 4, -FULL, -FULL + 1, RED);
    EXPECT_EQ(engine->moves[ROOT_LIST_ROW][0].column, sorted[0].column);
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(engine->moves[ROOT_LIST_ROW][i].column, sorted[i].column);
        EXPECT_EQ(engine->moves[ROOT_LIST_ROW][i].score, sorted[i].score) << "root move " << i;
    }
}

// Between two root searches the rows of pv keep the earlier variations; a child answered from the
// table must not hand one of them to its parent.
TEST_F(SearchTest, AnExactEntryEndsTheNodeAndTheParentsVariation)
{
    PlayMoves(*engine, "4453");
    Prepare();
    const int moveNumber = engine->moveNumber;
    engine->Search(1, 4, -FULL, FULL, RED);
    ASSERT_GT(Variation(*engine, 1).size(), 1u);

    // The position after red's stone in column 3, yellow to move there, at ply 2.
    engine->MakeMove(3, RED);
    StoreTable(*engine, -5000, 4, std::int16_t(moveNumber + 2 + 10), BOUND_EXACT, YELLOW);
    engine->nodes = 0;
    const std::int64_t hits = engine->ttHits;
    EXPECT_EQ(engine->Search(2, 3, -FULL, FULL, YELLOW), -5000);
    EXPECT_EQ(engine->nodes, 1);
    EXPECT_EQ(engine->ttHits, hits + 1);
    UnmakeMove(*engine, 3);

    EXPECT_EQ(engine->Search(1, 4, -FULL, FULL, RED), 5000);
    EXPECT_EQ(Variation(*engine, 1), std::vector<int>{3});
}

// A usable bound narrows the window as a caller's narrower window would, or ends the node.
// Each run is compared with a run whose table holds an entry too shallow to use but with the
// same best column, so that both try the same move first.
TEST_F(SearchTest, BoundsFromTheTableEndOrNarrowTheNode)
{
    PlayMoves(*engine, "4453");
    Prepare();
    const int moveNumber = engine->moveNumber;
    const std::int16_t depth = 4;
    const std::int16_t usable = std::int16_t(moveNumber + 2 + depth);
    const std::int16_t exact = engine->Search(2, depth, -FULL, FULL, RED);
    const std::int16_t alpha = std::int16_t(exact - 100), beta = std::int16_t(exact + 100);

    struct Run {
        std::int16_t value;
        std::int64_t nodes;
        std::vector<int> variation;
    };
    auto run = [&](std::int16_t entryValue, std::uint8_t bound, std::int16_t horizon, std::int16_t a, std::int16_t b) {
        engine->ClearTable();
        Prepare();
        StoreTable(*engine, entryValue, 6, horizon, bound, RED);
        const std::int16_t value = engine->Search(2, depth, a, b, RED);
        return Run{value, engine->nodes, Variation(*engine, 2)};
    };

    struct Case {
        const char *what;
        std::uint8_t bound;
        int entryValue;
        bool ends;        // the node returns the entry's value at once
        int sameAsAlpha;  // otherwise: the window it searches with
        int sameAsBeta;
    };
    const Case cases[] = {
        {"exact", BOUND_EXACT, exact + 7, true, 0, 0},
        {"lower bound at beta", BOUND_LOWER, beta, true, 0, 0},
        {"lower bound above beta", BOUND_LOWER, beta + 5, true, 0, 0},
        {"lower bound inside", BOUND_LOWER, exact + 50, false, exact + 50, beta},
        {"lower bound at alpha", BOUND_LOWER, alpha, false, alpha, beta},
        {"lower bound below alpha", BOUND_LOWER, alpha - 5, false, alpha, beta},
        {"upper bound at alpha", BOUND_UPPER, alpha, true, 0, 0},
        {"upper bound below alpha", BOUND_UPPER, alpha - 5, true, 0, 0},
        {"upper bound inside", BOUND_UPPER, exact - 50, false, alpha, exact - 50},
        {"upper bound at beta", BOUND_UPPER, beta, false, alpha, beta},
        {"upper bound above beta", BOUND_UPPER, beta + 5, false, alpha, beta},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Run got = run(std::int16_t(c.entryValue), c.bound, usable, alpha, beta);
        const TTEntry *entry = ProbeTable(*engine, RED);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->value, c.entryValue) << "a result no deeper than the entry changes nothing";
        EXPECT_EQ(entry->horizon, usable);
        EXPECT_EQ(entry->bound, c.bound);
        if (c.ends) {
            EXPECT_EQ(got.value, c.entryValue);
            EXPECT_EQ(got.nodes, 1);
            continue;
        }
        const Run reference =
            run(0, BOUND_UPPER, std::int16_t(usable - 1), std::int16_t(c.sameAsAlpha), std::int16_t(c.sameAsBeta));
        EXPECT_EQ(got.value, reference.value);
        EXPECT_EQ(got.nodes, reference.nodes);
        EXPECT_EQ(got.variation, reference.variation);
    }
}

// In a window that every move fails high on, a node ends at the first move it tries, and its
// variation is that move alone: the centre without an entry, otherwise the entry's best column, whether
// the entry is too shallow to use or narrows the window to such a one.
TEST_F(SearchTest, TheTablesMoveIsTriedFirst)
{
    PlayMoves(*engine, "4453");
    const int usable = engine->moveNumber + 2 + 3;
    struct Case {
        const char *what;
        bool stored;
        std::uint8_t bound;
        int value;
        int horizon;
        int alpha, beta;
    };
    const Case cases[] = {
        {"no entry", false, BOUND_EMPTY, 0, 0, -FULL, -FULL + 1},
        {"too shallow", true, BOUND_EXACT, 500, usable - 1, -FULL, -FULL + 1},
        {"an upper bound narrows beta", true, BOUND_UPPER, -FULL + 1, usable, -FULL, FULL},
        {"a lower bound narrows alpha", true, BOUND_LOWER, -FULL + 1, usable, -FULL, -FULL + 2},
    };
    for (const Case &c : cases) {
        for (int column = 0; column < (c.stored ? COLUMNS : 1); ++column) {
            SCOPED_TRACE(std::string(c.what) + ", column " + std::to_string(column));
            engine->ClearTable();
            Prepare();
            if (c.stored)
                StoreTable(*engine, std::int16_t(c.value), std::uint8_t(column), std::int16_t(c.horizon), c.bound, RED);
            engine->Search(2, 3, std::int16_t(c.alpha), std::int16_t(c.beta), RED);
            ASSERT_FALSE(Variation(*engine, 2).empty());
            EXPECT_EQ(engine->pv[2][2].column, c.stored ? column : 3);
        }
    }
}

TEST_F(SearchTest, AShallowEntryGivesItsMoveOnlyAndIsDeepened)
{
    PlayMoves(*engine, "4453");
    Prepare();
    const int moveNumber = engine->moveNumber;
    StoreTable(*engine, 9000, 6, std::int16_t(moveNumber + 2 + 2), BOUND_EXACT, RED);
    const std::int16_t value = engine->Search(2, 3, -FULL, FULL, RED);
    EXPECT_NE(value, 9000);

    // The slot still holds this position and the new result reaches further: updated in place.
    const TTEntry *entry = ProbeTable(*engine, RED);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, value);
    EXPECT_EQ(entry->horizon, moveNumber + 2 + 3);
    EXPECT_EQ(entry->bound, BOUND_EXACT);
    EXPECT_EQ(entry->bestColumn, engine->pv[2][2].column);
}

// Yellow to move cannot stop both ends of red's open three: red wins at ply 3.
TEST_F(SearchTest, ALossIsStoredWithThePlyOfTheWinningStone)
{
    SetBoard(*engine, {".......", ".......", ".......", "...R...", "...Y.Y.", ".RRR.Y."});
    Prepare();
    const int moveNumber = engine->moveNumber;
    EXPECT_EQ(engine->Search(2, 2, -FULL, FULL, YELLOW), -9997);
    const TTEntry *entry = ProbeTable(*engine, YELLOW);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, -10000);
    EXPECT_EQ(entry->horizon, moveNumber + 2 + 1);

    // Used whatever the depth asked for.
    Prepare();
    EXPECT_EQ(engine->Search(2, 9, -FULL, FULL, YELLOW), -9997);
    EXPECT_EQ(engine->nodes, 1);
}

TEST_F(SearchTest, WinsFromTheTableCountFromTheirHorizon)
{
    struct Case {
        int moveNumber, ply, depth;
        std::int16_t stored, horizon;
        std::int16_t expected;
    };
    const Case cases[] = {
        {10, 5, 1, -10000, 19, -9991},   // the same think that stored it
        {12, 3, 1, -10000, 19, -9993},   // the next think, two plies later
        {12, 3, 15, -10000, 19, -9993},  // deeper than the horizon: used all the same
        {10, 5, 20, 10000, 19, 9991},    // a win, counted as the loss of the first row
        {20, 2, 3, 10000, 25, 9995},     // a win five plies past the move number
    };
    PlayMoves(*engine, "4453");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "moveNumber " << c.moveNumber << " ply " << c.ply);
        engine->ClearTable();
        Prepare();
        engine->moveNumber = std::int16_t(c.moveNumber);
        StoreTable(*engine, c.stored, 3, c.horizon, BOUND_EXACT, RED);
        EXPECT_EQ(engine->Search(std::int16_t(c.ply), std::int16_t(c.depth), -FULL, FULL, RED), c.expected);
        EXPECT_EQ(engine->nodes, 1);
    }
}

// The table is read at plies 2 to 20 only.
TEST_F(SearchTest, TheTableIsConsultedAtPlies2To20)
{
    PlayMoves(*engine, "4453");
    for (const int ply : {1, 2, 20, 21}) {
        SCOPED_TRACE("ply " + std::to_string(ply));
        engine->ClearTable();
        Prepare();
        StoreTable(*engine, 1234, 3, 1000, BOUND_EXACT, RED);
        const std::int16_t value = engine->Search(std::int16_t(ply), 2, -FULL, FULL, RED);
        const bool consulted = ply >= 2 && ply <= 20;
        EXPECT_EQ(value == 1234, consulted);
        EXPECT_EQ(engine->nodes == 1, consulted);
    }
}

// While a node searches, a descendant's store takes over the slot that the node found at its
// lookup. The node must then leave the slot to the descendant.
//
// Yellow to move at ply 2. Its entry (too shallow to use) names column 6, so yellow tries
// column 6 first; the key of that stone is made to keep the first slot, so the position after
// it shares the node's first slot. There red sets up an open three on the bottom row and wins
// at ply 5: its result, a win stored with the short horizon moveNumber + 5, replaces the node's
// entry. The node's own result reaches moveNumber + 6.
TEST_F(SearchTest, ADescendantThatTookTheSlotKeepsIt)
{
    SetBoard(*engine, {".......", ".......", ".......", ".......", "...R...", "..RR.YY"});
    const int moveNumber = engine->moveNumber;
    const int childCell = 14;
    engine->key32[childCell][YELLOW] = 0x00080000;  // outside the slot mask
    Prepare();
    const std::uint16_t nodeHash16 = engine->hash16;
    const std::uint32_t nodeHash32 = engine->hash32;
    const std::uint32_t slot = nodeHash32 & SLOT_MASK;

    StoreTable(*engine, 0, 6, std::int16_t(moveNumber + 2 + 4 - 1), BOUND_UPPER, YELLOW);
    ASSERT_EQ(engine->table[slot].check32, nodeHash32);

    const std::int16_t value = engine->Search(2, 4, -FULL, FULL, YELLOW);
    ASSERT_LT(std::abs(value), WIN_THRESHOLD) << "the node itself neither wins nor loses";

    const TTEntry &taken = engine->table[slot];
    EXPECT_EQ(taken.check16, std::uint16_t(nodeHash16 ^ engine->key16[childCell][YELLOW]));
    EXPECT_EQ(taken.check32, nodeHash32 ^ 0x00080000u);
    EXPECT_EQ(taken.sideToMove, RED);
    EXPECT_EQ(taken.value, 10000) << "red's win, as red stored it";
    EXPECT_EQ(taken.horizon, moveNumber + 5);
    EXPECT_EQ(taken.bestColumn, 1);
    EXPECT_EQ(taken.bound, BOUND_EXACT);
    EXPECT_EQ(ProbeTable(*engine, YELLOW), nullptr) << "nothing was stored for the node";
}

}  // namespace
