// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Scoring a dropped stone from the four-cell windows through it.
#include <algorithm>
#include <random>

#include "engine_fixture.h"

namespace {

// Gives each test an engine of its own and a one-call way to score a drop. The expected values
// come from hand-made tables of positions and, for random games, from ReferenceValue, which
// recounts the windows without using the engine's line tables or window scores.
class EvaluationTest : public ::testing::Test {
protected:
    // Declared before the engine, which keeps a pointer to it: members are destroyed in reverse
    // order, so the view outlives the engine.
    RecordingView view;
    std::unique_ptr<TEngine> engine = MakeEngine(&view);

    // Drops `colour` into `column` of `board` with the person playing `human`, and scores it.
    int Score(std::initializer_list<const char *> board, std::uint8_t human, int column, std::uint8_t colour)
    {
        // The board must be in place before the drop, because MakeMove relies on the column tops
        // SetBoard works out. EvaluateMove comes last, as it scores a stone already on the board.
        SetBoard(*engine, board);
        engine->SetWindowScores(human, OtherColour(human));
        engine->MakeMove(column, colour);
        return engine->EvaluateMove(column);
    }
};

TEST_F(EvaluationTest, WindowScoresByRole)
{
    // `values` is indexed by window sum: 1, 2 and 3 stand for that many red stones alone, 5, 10
    // and 15 for one, two and three yellow ones. The other sums score 0, among them 4 and 20, the
    // full fours. Changing the person's colour swaps the 4 and 50 with the 5 and 55.
    struct Case {
        std::uint8_t human;
        int values[WINDOW_SUMS];
        int redParity, yellowParity;
    };
    const Case cases[] = {
        {RED, {0, 2, 4, 50, 0, 2, 0, 0, 0, 0, 5, 0, 0, 0, 0, 55, 0, 0, 0, 0, 0}, 0, 1},
        {YELLOW, {0, 2, 5, 55, 0, 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0}, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("person " + std::to_string(c.human));
        // Filled with -1, which no case expects, so that a sum SetWindowScores leaves unwritten
        // fails instead of passing on an earlier value.
        std::fill(std::begin(engine->windowScore), std::end(engine->windowScore), std::int16_t(-1));
        engine->SetWindowScores(c.human, OtherColour(c.human));
        for (int sum = 0; sum < WINDOW_SUMS; ++sum)
            EXPECT_EQ(engine->windowScore[sum], c.values[sum]) << "sum " << sum;
        // The parities are the same in both cases: they follow the colour, not who plays it.
        EXPECT_EQ(engine->parity[RED], c.redParity);
        EXPECT_EQ(engine->parity[YELLOW], c.yellowParity);
    }
}

TEST_F(EvaluationTest, ExamplePositions)
{
    // An initializer_list only refers to its array, which lives as long as `empty` does; the cases
    // that use it must stay in this scope.
    const auto empty = {".......", ".......", ".......", ".......", ".......", "......."};
    struct Case {
        const char *what;
        std::initializer_list<const char *> board;
        std::uint8_t human;
        int column;
        std::uint8_t colour;
        // Each window through the stone brings 3, plus a value for its stones if the other colour
        // is absent. The first centre stone has 7 windows: 7 * (3 + 2) = 35. The person's red
        // threat has 5: 15 for the windows, 50 for three stones, 50 because the gap is on red's
        // row, 4 for a pair and 3 * 2 for single stones, 125 in all.
        int expected;
    };
    // A case a line or two, its board on one line.
    // clang-format off
    const Case cases[] = {
        {"first stone, centre, red of the person", empty, RED, 3, RED, 35},
        {"first stone, centre, red of the machine", empty, YELLOW, 3, RED, 35},
        {"first stone, centre, yellow of the person", empty, YELLOW, 3, YELLOW, 35},
        {"first stone, centre, yellow of the machine", empty, RED, 3, YELLOW, 35},
        {"first stone, corner", empty, RED, 0, RED, 15},
        {"first stone, other corner", empty, YELLOW, 6, RED, 15},
        {"person's red threat on red's row",
         {".......", ".......", ".......", ".......", ".......", "RR....."}, RED, 2, RED, 125},
        {"machine's red threat on red's row",
         {".......", ".......", ".......", ".......", ".......", "RR....."}, YELLOW, 2, RED, 131},
        {"machine's yellow threat off yellow's row",
         {".......", ".......", ".......", ".......", ".......", "YY....."}, RED, 2, YELLOW, 81},
        {"machine's yellow threat on yellow's row",
         {".......", ".......", ".......", ".......", "YY.....", "RRRY..."}, RED, 2, YELLOW, 145},
        {"person's yellow threat on yellow's row",
         {".......", ".......", ".......", ".......", "YY.....", "RRRY..."}, YELLOW, 2, YELLOW, 138},
        {"four in a row", {".......", ".......", ".......", ".......", ".......", "RRR...."}, RED, 3, RED, 10000},
        {"two fours at once",
         {".......", ".......", "R......", "YR.....", "YYR....", "RRR...."}, YELLOW, 3, RED, 10000},
        {"a four elsewhere is not seen",
         {".......", ".......", "R......", "R......", "R......", "R......"}, RED, 6, RED, 15},
        {"a four of the other colour is not seen",
         {".......", ".......", ".......", ".......", ".......", "YYYY..."}, RED, 4, RED, 19},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Score(c.board, c.human, c.column, c.colour), c.expected);
    }
}

TEST_F(EvaluationTest, EvaluationReadsTheBoardAndChangesNothing)
{
    PlayMoves(*engine, "4453");
    engine->MakeMove(2, RED);
    // Copied after the drop, so that a difference can come only from EvaluateMove.
    const std::vector<std::uint8_t> before(std::begin(engine->cells), std::end(engine->cells));
    engine->EvaluateMove(2);
    EXPECT_EQ(std::vector<std::uint8_t>(std::begin(engine->cells), std::end(engine->cells)), before);
}

TEST_F(EvaluationTest, LeafScoreIsFromTheSideToMove)
{
    // The engine's score is kept from the machine's side, so the expected value changes sign when
    // the person is to move: 120 with a red machine is -120 for yellow.
    struct Case {
        std::uint8_t machine;
        std::int16_t score;
        std::uint8_t side;
        std::int16_t expected;
    };
    const Case cases[] = {
        {RED, 120, RED, 120},     {RED, 120, YELLOW, -120}, {YELLOW, 120, YELLOW, 120},
        {YELLOW, 120, RED, -120}, {RED, -7, YELLOW, 7},     {RED, 0, YELLOW, 0},
    };
    for (const Case &c : cases) {
        // The casts print the colours as numbers; a std::uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "machine " << int(c.machine) << " score " << c.score << " side "
                                        << int(c.side));
        engine->machineColor = c.machine;
        engine->humanColor = OtherColour(c.machine);
        engine->score = c.score;
        EXPECT_EQ(engine->LeafScore(c.side), c.expected);
    }
}

// The value of a stone worked out from scratch: every four-cell window through it, listed by
// walking the board in (row, column) coordinates.
int ReferenceValue(const TEngine &engine, int cell, std::uint8_t human)
{
    // Cells count from 1, row by row from the bottom left: cell 11 gives 10 / 7 = row 1 and 10 % 7
    // = column 3.
    const int row = (cell - 1) / COLUMNS, column = (cell - 1) % COLUMNS;
    const std::uint8_t colour = engine.cells[cell];
    const bool mine = colour == human;
    // Along the row, up the column, then the two diagonals.
    const int rowStep[] = {0, 1, 1, 1}, columnStep[] = {1, 0, 1, -1};
    int value = 0, windows = 0;
    bool four = false;
    for (int d = 0; d < 4; ++d) {
        // `back` is the stone's place in the window, so the four values give the four windows of
        // this direction that contain it.
        for (int back = 0; back < 4; ++back) {
            // emptyRow holds the last empty cell's row. It is read only with three own stones and
            // none of the other colour, when there is exactly one such cell.
            int own = 0, other = 0, emptyRow = -1;
            bool fits = true;
            for (int i = 0; i < 4 && fits; ++i) {
                const int r = row + (i - back) * rowStep[d], c = column + (i - back) * columnStep[d];
                if (r < 0 || r >= ROWS || c < 0 || c >= COLUMNS) {
                    fits = false;
                    break;
                }
                const std::uint8_t code = engine.cells[CellAt(c, r)];
                if (code == colour)
                    ++own;
                else if (code == EMPTY)
                    emptyRow = r;
                else
                    ++other;
            }
            if (!fits)
                continue;
            // Counted before the test for the other colour, so a blocked window still brings its 3
            // points.
            ++windows;
            if (own == 4)
                four = true;
            if (other > 0)
                continue;
            // Rows count from 0 at the bottom: a gap on an even row suits red, on an odd row
            // yellow. The 50 comes on top of the value for three stones.
            if (own == 3 && emptyRow % 2 == (colour == RED ? 0 : 1))
                value += 50;
            const int personValues[] = {0, 2, 4, 50}, machineValues[] = {0, 2, 5, 55};
            if (own < 4)
                value += mine ? personValues[own] : machineValues[own];
        }
    }
    // A four replaces the whole sum, so two fours at once still give 10000.
    return four ? 10000 : value + 3 * windows;
}

// Random games, both roles: every stone scored by EvaluateMove as by the reference.
TEST_F(EvaluationTest, MatchesTheWindowReferenceInRandomGames)
{
    // A fixed seed, with the raw output reduced by hand, gives the same games on every run.
    std::mt19937 random(42);
    int stonesScored = 0, foursSeen = 0;
    for (int game = 0; game < 400; ++game) {
        const std::uint8_t human = game % 2 ? RED : YELLOW;
        engine->NewGame(RED);
        // Set after NewGame(RED), so that the roles alternating from game to game are the ones in
        // force.
        engine->SetWindowScores(human, OtherColour(human));
        std::uint8_t colour = RED;
        for (int ply = 0; ply < CELLS; ++ply) {
            int column;
            // Draws again while the column is full. Fewer than CELLS stones are down at this
            // point, so some column has room and the loop can end.
            do
                column = int(random() % COLUMNS);
            while (engine->colTop[column] > CELLS);
            // Read before the drop, while the column's top still names the cell the stone will
            // take.
            const int cell = engine->colTop[column];
            engine->MakeMove(column, colour);
            const int expected = ReferenceValue(*engine, cell, human);
            ASSERT_EQ(engine->EvaluateMove(column), expected) << "game " << game << " ply " << ply;
            ++stonesScored;
            // The game stops at its first four, so no stone is scored on a board already won.
            if (expected == 10000) {
                ++foursSeen;
                break;
            }
            colour = OtherColour(colour);
        }
    }
    // The games reach both kinds of stone.
    EXPECT_GT(foursSeen, 100);
    // These floors keep the test from passing on games that seldom reach one kind of stone.
    EXPECT_GT(stonesScored - foursSeen, 4000);
}

}  // namespace
