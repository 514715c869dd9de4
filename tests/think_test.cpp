// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The machine's turn: iterations, the texts it shows, the stone it plays, and what it tells the
// view, in order.
#include <cmath>
#include <cstring>
#include <regex>

#include "engine_fixture.h"

namespace {

class ThinkTest : public ::testing::Test {
protected:
    RecordingView view;
    std::unique_ptr<TEngine> engine = MakeEngine(&view);

    void Think(std::uint8_t colour, int depthCap)
    {
        engine->depthCap = std::int16_t(depthCap);
        view.calls.clear();
        engine->ThinkAndPlay(colour);
    }
};

// Parses "Niveau %d / (%+d)" and the columns after it.
struct ShownVariation {
    int depth = 0, value = 0;
    std::vector<int> columns;  // 1..7 as shown
};

ShownVariation ParseVariation(const std::string &call)
{
    static const std::regex form(R"(^SetVariationText Niveau (\d+) / \(([+-]\d+)\)((?: [1-7])+)$)");
    std::smatch match;
    EXPECT_TRUE(std::regex_match(call, match, form)) << call;
    ShownVariation v;
    if (match.empty())
        return v;
    v.depth = std::stoi(match[1]);
    v.value = std::stoi(match[2]);
    const std::string columns = match[3];
    for (std::size_t i = 1; i < columns.size(); i += 2)
        v.columns.push_back(columns[i] - '0');
    return v;
}

TEST_F(ThinkTest, OneThinkTalksToTheViewInThisOrder)
{
    ASSERT_EQ(engine->PlayHumanMove(3), 0);
    Think(YELLOW, 4);
    ASSERT_EQ(view.calls.size(), 4u * 2 + 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view.calls[2 * i].rfind("SetVariationText Niveau " + std::to_string(i + 1) + " / (", 0), 0u)
            << view.calls[2 * i];
        EXPECT_EQ(view.calls[2 * i + 1], "ProcessPendingEvents");
    }
    EXPECT_EQ(view.calls[8].rfind("SetStatisticsTexts ", 0), 0u);
    EXPECT_EQ(view.calls[9], "RepaintBoard");
    EXPECT_TRUE(view.CallsStartingWith("PostNotification").empty());
    EXPECT_EQ(engine->humanToMove, 1);
}

TEST_F(ThinkTest, TheLastVariationShownIsTheOnePlayed)
{
    PlayMoves(*engine, "4453");
    Think(RED, 6);
    const auto variations = view.CallsStartingWith("SetVariationText");
    ASSERT_EQ(variations.size(), 6u);
    const ShownVariation last = ParseVariation(variations.back());
    EXPECT_EQ(last.depth, 6);
    std::vector<int> variation;
    for (const int column : Variation(*engine, 1))
        variation.push_back(column + 1);
    EXPECT_EQ(last.columns, variation);
    ASSERT_FALSE(variation.empty());
    const int played = variation.front() - 1;
    EXPECT_EQ(engine->cells[engine->colTop[played] - COLUMNS], RED) << "the machine's stone is down";
    EXPECT_EQ(engine->CountStones(), 5);
    EXPECT_EQ(engine->machineColor, RED);
    EXPECT_EQ(engine->humanColor, YELLOW);
    EXPECT_TRUE(engine->IsConsistent()) << "the keys follow the machine's stone";
}

TEST_F(ThinkTest, FirstIterationOnTheEmptyBoard)
{
    Think(RED, 1);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls[0], "SetVariationText Niveau 1 / (+35) 4");
    EXPECT_EQ(engine->cells[4], RED);
}

TEST_F(ThinkTest, StatisticsTextsReportTheCounters)
{
    PlayMoves(*engine, "4453");
    Think(RED, 7);
    const auto stats = view.CallsStartingWith("SetStatisticsTexts");
    ASSERT_EQ(stats.size(), 1u);
    static const std::regex form(
        R"(^SetStatisticsTexts (\d+) / (\d+) / (\d+) \| noeuds: (\d+) \| Hits: ([ \d]{3}\.\d\d)% \| Vitesse: (\d+) n/s$)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(stats[0], match, form)) << stats[0];
    EXPECT_EQ(std::stol(match[1]), engine->ttStored);
    EXPECT_EQ(std::stol(match[2]), engine->ttHits);
    EXPECT_EQ(std::stol(match[3]), engine->ttFailed);
    EXPECT_EQ(std::stol(match[4]), engine->nodes);
    EXPECT_NEAR(std::stod(match[5]), double(engine->ttHits) * 100 / double(engine->nodes), 0.005);
    EXPECT_EQ(std::stol(match[6]), engine->nodes) << "under a depth cap the elapsed time is taken as 1";
    EXPECT_GT(engine->ttStored, 0);
    EXPECT_GT(engine->ttHits, 0);
}

TEST_F(ThinkTest, ARootMoveThatWinsEndsTheThink)
{
    struct Case {
        std::uint8_t machine;
        std::initializer_list<const char *> board;
        const char *variation;
        int code;
    };
    // A case on two lines, its board on the first.
    // clang-format off
    const Case cases[] = {
        {YELLOW, {".......", ".......", ".......", ".......", "......R", "RYYY.RR"}, "Niveau 1 / (+9999) 5",
         UM_YELLOW_WINS},
        {RED, {".......", ".......", ".......", "..R....", "Y.R....", "YYR...."}, "Niveau 1 / (+9999) 3",
         UM_RED_WINS},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variation);
        SetBoard(*engine, c.board);
        Think(c.machine, 12);
        ASSERT_EQ(view.calls.size(), 5u);
        EXPECT_EQ(view.calls[0], std::string("SetVariationText ") + c.variation);
        EXPECT_EQ(view.calls[1], "ProcessPendingEvents");
        EXPECT_EQ(view.calls[2].rfind("SetStatisticsTexts ", 0), 0u);
        EXPECT_EQ(view.calls[3], "RepaintBoard");
        EXPECT_EQ(view.calls[4], "PostNotification " + std::to_string(c.code));
        EXPECT_EQ(engine->humanToMove, 0);
    }
}

// Yellow, the machine, can open both ends of a three on the bottom row: a win at ply 3, found by
// iteration 3, which ends the think however deep it may go.
TEST_F(ThinkTest, AForcedWinEndsTheDeepening)
{
    SetBoard(*engine, {".......", ".......", ".......", ".......", "..RR...", "..YY..R"});
    Think(YELLOW, 12);
    const auto variations = view.CallsStartingWith("SetVariationText");
    ASSERT_EQ(variations.size(), 3u);
    const ShownVariation last = ParseVariation(variations.back());
    EXPECT_EQ(last.depth, 3);
    EXPECT_EQ(last.value, 9997);
    EXPECT_LT(ParseVariation(variations[1]).value, 9970);
    EXPECT_EQ(engine->humanToMove, 1) << "the winning variation has only begun";
}

// Red threatens both ends of its three; the machine's loss does not stop the deepening.
TEST_F(ThinkTest, AForcedLossDoesNotEndTheDeepening)
{
    SetBoard(*engine, {".......", ".......", ".......", ".......", "...Y.Y.", ".RRR.YR"});
    Think(YELLOW, 6);
    const auto variations = view.CallsStartingWith("SetVariationText");
    ASSERT_EQ(variations.size(), 6u);
    for (std::size_t i = 1; i < variations.size(); ++i)
        EXPECT_EQ(ParseVariation(variations[i]).value, -9998) << variations[i];
}

TEST_F(ThinkTest, AFullBoardEndsTheThinkAtOnce)
{
    SetDrawnBoard(*engine);
    engine->humanToMove = 1;
    engine->nodes = 123;
    const int moveNumber = engine->moveNumber;
    Think(YELLOW, 5);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(engine->humanToMove, 0);
    EXPECT_EQ(engine->moveNumber, moveNumber);
    EXPECT_EQ(engine->nodes, 123);
}

// The machine's stone takes the last cell without four in a row: the person has the turn on a
// full board.
TEST_F(ThinkTest, TheMachineFillingTheBoardGivesTheTurnBack)
{
    SetDrawnBoard(*engine);
    engine->cells[39] = EMPTY;
    engine->colTop[3] = 39;
    Think(RED, 3);
    EXPECT_EQ(engine->CountStones(), 42);
    EXPECT_EQ(engine->cells[39], RED);
    EXPECT_EQ(engine->humanToMove, 1);
    EXPECT_TRUE(view.CallsStartingWith("PostNotification").empty());
    EXPECT_EQ(view.calls.back(), "RepaintBoard");
}

// Not even the depth cap lets a think start iteration 30.
TEST_F(ThinkTest, NoThirtiethIteration)
{
    // The board as it looks, the top row first.
    // clang-format off
    SetBoard(*engine, {
        ".......",
        "RRYYRRY",
        "YYRRYYR",
        "RRYYRRY",
        "YYRRYYR",
        "RRYYRRY",
    });
    // clang-format on
    Think(YELLOW, 40);
    const auto variations = view.CallsStartingWith("SetVariationText");
    ASSERT_EQ(variations.size(), 29u);
    EXPECT_EQ(ParseVariation(variations.back()).depth, 29);
}

// Without a cap and with no time at all, the first iteration still runs and a stone is played.
TEST_F(ThinkTest, TheFirstIterationAlwaysRuns)
{
    engine->timeLimit = 0;
    Think(RED, 0);
    EXPECT_EQ(view.CallsStartingWith("SetVariationText").size(), 1u);
    EXPECT_EQ(view.CallsStartingWith("SetStatisticsTexts").size(), 1u);
    EXPECT_EQ(engine->CountStones(), 1);
    EXPECT_EQ(engine->cells[4], RED);
}

// Two thinks of one engine on one position, each after a new game, say and play the same.
TEST_F(ThinkTest, ACappedThinkRepeatsAfterANewGame)
{
    struct Run {
        std::vector<std::string> calls;
        std::int64_t nodes;
        int stones;
    };
    auto run = [&] {
        PlayMoves(*engine, "4453");
        engine->depthCap = 9;
        view.calls.clear();
        engine->ThinkAndPlay(RED);
        engine->PlayHumanMove(2);
        engine->ThinkAndPlay(RED);  // with the table kept from the first think
        return Run{view.calls, engine->nodes, engine->CountStones()};
    };
    const Run first = run();
    const Run second = run();
    EXPECT_EQ(first.calls, second.calls);
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_EQ(first.stones, 7);
    EXPECT_EQ(second.stones, 7);
}

// The view gets its turn inside every long iteration, at the first node past each multiple of
// the interval, and the board it paints then is the one the think found: the search tries its
// stones in its own states, never in the board.
TEST_F(ThinkTest, TheViewIsPolledInsideIterationsAndPaintsTheRealBoard)
{
    PlayMoves(*engine, "4453");
    std::uint8_t before[CELLS + 1];
    std::memcpy(before, engine->cells, sizeof before);
    std::vector<std::int64_t> nodesAtPoll;
    view.onPoll = [&] {
        nodesAtPoll.push_back(engine->nodes);
        EXPECT_EQ(std::memcmp(engine->cells, before, sizeof before), 0) << "poll " << nodesAtPoll.size();
        EXPECT_TRUE(engine->IsConsistent()) << "poll " << nodesAtPoll.size();
    };
    Think(RED, 11);
    const std::int64_t total = engine->nodes;
    ASSERT_GT(total, 4 * POLL_INTERVAL) << "the think is long enough to be polled several times";
    ASSERT_EQ(int(nodesAtPoll.size()), view.pollsDuringSearch);
    // The last multiple may be passed by the think's final leaves, after its last node was entered.
    EXPECT_GE(std::int64_t(nodesAtPoll.size()), total / POLL_INTERVAL - 1);
    EXPECT_LE(std::int64_t(nodesAtPoll.size()), total / POLL_INTERVAL);
    for (std::size_t k = 0; k < nodesAtPoll.size(); ++k) {
        const std::int64_t threshold = std::int64_t(k + 1) * POLL_INTERVAL;
        EXPECT_GE(nodesAtPoll[k], threshold) << "poll " << k;
        EXPECT_LT(nodesAtPoll[k], threshold + COLUMNS + 1) << "poll " << k << " came late";
    }
    EXPECT_EQ(engine->CountStones(), 5);
}

// A close during a think sets stopRequested: the search unwinds at once, and the think shows,
// plays and announces nothing more, leaving the board and its keys as it found them.
TEST_F(ThinkTest, AStopEndsTheThinkAtOnceWithNothingPlayed)
{
    struct Case {
        const char *name;
        int stopAtPoll;          // 0: stop between iterations instead
        int stopAfterIteration;  // for a stop between iterations
    };
    const Case cases[] = {
        {"at the first poll", 1, 0},
        {"at a later poll, in a deeper iteration", 6, 0},
        {"between iterations", 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine->NewGame(RED);
        engine->stopRequested = 0;
        PlayMoves(*engine, "4453");
        std::uint8_t cellsBefore[CELLS + 1];
        std::int16_t topsBefore[COLUMNS];
        std::memcpy(cellsBefore, engine->cells, sizeof cellsBefore);
        std::memcpy(topsBefore, engine->colTop, sizeof topsBefore);
        std::int64_t nodesAtStop = -1;
        view.pollsDuringSearch = 0;
        view.onPoll = [&] {
            if (view.pollsDuringSearch == c.stopAtPoll) {
                engine->stopRequested = 1;
                nodesAtStop = engine->nodes;
            }
        };
        int iterationsShown = 0;
        view.onPendingEvents = [&] {
            if (++iterationsShown == c.stopAfterIteration) {
                engine->stopRequested = 1;
                nodesAtStop = engine->nodes;
            }
        };
        Think(RED, 11);
        ASSERT_NE(nodesAtStop, -1) << "the stop was requested";
        EXPECT_LT(engine->nodes - nodesAtStop, 1000) << "the search went on after the stop";
        EXPECT_TRUE(view.CallsStartingWith("SetStatisticsTexts").empty());
        EXPECT_TRUE(view.CallsStartingWith("RepaintBoard").empty());
        EXPECT_TRUE(view.CallsStartingWith("PostNotification").empty());
        if (c.stopAfterIteration > 0) {
            EXPECT_EQ(int(view.CallsStartingWith("SetVariationText").size()), c.stopAfterIteration);
        }
        EXPECT_EQ(std::memcmp(engine->cells, cellsBefore, sizeof cellsBefore), 0);
        EXPECT_EQ(std::memcmp(engine->colTop, topsBefore, sizeof topsBefore), 0);
        EXPECT_TRUE(engine->IsConsistent());
        EXPECT_EQ(engine->score, 0) << "the root's running score is restored";
        EXPECT_EQ(engine->humanToMove, 0);
        view.onPoll = nullptr;
        view.onPendingEvents = nullptr;
    }
}

}  // namespace
