// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Searches pinned by their figures: what a capped think of these positions visits, stores and
// plays. Any change to the order of moves, the windows, the table or the evaluation moves these
// numbers, which the bench tool's signature sums up for deeper searches.
#include "engine_fixture.h"

namespace {

struct PinnedThink {
    const char *moves;
    int depth;
    const char *lastVariation;
    int column;  // 1..7
    long nodes, stored, hits, failed;
};

const PinnedThink pinnedThinks[] = {
    {"-", 9, "Niveau 9 / (+148) 4 5 3 2 3 5 3 3 5", 4, 33466, 5956, 6016, 0},
    {"4", 9, "Niveau 9 / (+25) 5 5 5 3 2 5", 5, 61041, 13081, 10880, 0},
    {"43", 9, "Niveau 9 / (+118) 5 6 5 5 4 6 6 7", 5, 85101, 13833, 14892, 0},
    {"4453", 9, "Niveau 9 / (+166) 4 3 3 6 6 6 4 6 7", 4, 74719, 10647, 10147, 0},
    {"444444", 10, "Niveau 10 / (+107) 5 3 3 6 2 5", 5, 52670, 11115, 11128, 0},
    {"4554454554", 12, "Niveau 12 / (+150) 3 1 3 3 3 6 4 5 1 3 3 6", 3, 176356, 37974, 45560, 0},
    {"4554454554313336", 12, "Niveau 12 / (+12) 4 2 2 5 1 3 3 6 6 6 1", 4, 108205, 22126, 29156, 0},
    {"4554454554313336451332", 14, "Niveau 14 / (+7) 2 6 6 6 6 6 1 1 1 1 7 7 7 2", 2, 23719, 4967, 6422, 0},
};

void PrintTo(const PinnedThink &pinned, std::ostream *out) { *out << pinned.moves << " to depth " << pinned.depth; }

class SignatureTest : public ::testing::TestWithParam<PinnedThink> {};

TEST_P(SignatureTest, ACappedThinkVisitsThePinnedNodes)
{
    if (RandomSourcesUsed())
        GTEST_SKIP() << "node counts hold for the first engine of a process only";
    const PinnedThink &pinned = GetParam();
    RecordingView view;
    const auto engine = MakeEngine(&view);
    PlayMoves(*engine, pinned.moves);
    engine->depthCap = std::int16_t(pinned.depth);
    engine->ThinkAndPlay(ColourToMove(*engine));

    const auto variations = view.CallsStartingWith("SetVariationText ");
    ASSERT_EQ(variations.size(), std::size_t(pinned.depth));
    EXPECT_EQ(variations.back(), std::string("SetVariationText ") + pinned.lastVariation);
    EXPECT_EQ(engine->pv[1][1].column + 1, pinned.column);
    EXPECT_EQ(engine->nodes, pinned.nodes);
    EXPECT_EQ(engine->ttStored, pinned.stored);
    EXPECT_EQ(engine->ttHits, pinned.hits);
    EXPECT_EQ(engine->ttFailed, pinned.failed);
}

INSTANTIATE_TEST_SUITE_P(Positions, SignatureTest, ::testing::ValuesIn(pinnedThinks),
                         [](const ::testing::TestParamInfo<PinnedThink> &paramInfo) {
                             const char *moves = paramInfo.param.moves;
                             return std::string("moves_") + (moves[0] == '-' ? "none" : moves);
                         });

// The engine playing both sides with the table kept from think to think, as within one game.
TEST(SignatureGameTest, BothSidesPlayThePinnedGame)
{
    if (RandomSourcesUsed())
        GTEST_SKIP() << "node counts hold for the first engine of a process only";
    RecordingView view;
    const auto engine = MakeEngine(&view);
    PlayMoves(*engine, "4453");
    engine->depthCap = 6;
    std::string played;
    long nodes = 0;
    while (engine->CountStones() < CELLS && view.CallsStartingWith("PostNotification").empty()) {
        engine->ThinkAndPlay(ColourToMove(*engine));
        played += char('1' + engine->pv[1][1].column);
        nodes += long(engine->nodes);
    }
    EXPECT_EQ(played, "67664646647555547757333332222227111111");
    EXPECT_EQ(nodes, 30383);
    EXPECT_TRUE(view.CallsStartingWith("PostNotification").empty()) << "the game is drawn";
}

}  // namespace
