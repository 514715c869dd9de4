// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// A game between the person and the machine: starting it, the person's stones, and who moves when.
#include <random>

#include "engine_fixture.h"

namespace {

// Each test gets a fresh engine wired to a view that writes its callbacks down as strings. A test
// puts the engine in a position, clears view.calls so that only the step under test is recorded,
// then compares the engine's fields and the recorded strings. Columns passed to the engine count
// from 0, while the digits given to PlayMoves count from 1.
class GameTest : public ::testing::Test {
protected:
    // Declared before the engine, which is built with its address; members are destroyed in
    // reverse order, so the view also outlives the engine.
    RecordingView view;
    std::unique_ptr<TEngine> engine = MakeEngine(&view);

    // What a refused move must leave untouched: board, next free cells, turn and both position
    // keys. The defaulted comparison covers each field, so a field added here is compared without
    // further work.
    struct Snapshot {
        std::vector<std::uint8_t> cells;
        std::vector<std::int16_t> colTop;
        int moveNumber, humanToMove;
        std::uint16_t hash16;
        std::uint32_t hash32;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot Take() const
    {
        // The arrays are copied into vectors, so a snapshot keeps the old contents while the
        // engine plays on.
        return {{std::begin(engine->cells), std::end(engine->cells)},
                {std::begin(engine->colTop), std::end(engine->colTop)},
                engine->moveNumber,
                engine->humanToMove,
                engine->hash16,
                engine->hash32};
    }
};

// Four in a row anywhere on the board for `colour`, found by looking at every window.
bool HasFour(const TEngine &engine, std::uint8_t colour)
{
    // Right, up, up-right and up-left. The opposite directions are not needed, because a four is
    // also met from its other end.
    const int rowStep[] = {0, 1, 1, 1}, columnStep[] = {1, 0, 1, -1};
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column)
            for (int d = 0; d < 4; ++d) {
                int i = 0;
                for (; i < 4; ++i) {
                    const int r = row + i * rowStep[d], c = column + i * columnStep[d];
                    // The row only grows along a direction, so it needs no lower bound; the bounds
                    // are tested before the cell is read.
                    if (r >= ROWS || c < 0 || c >= COLUMNS || engine.cells[CellAt(c, r)] != colour)
                        break;
                }
                // Only a walk that met no other colour and no edge gets to 4.
                if (i == 4)
                    return true;
            }
    return false;
}

TEST(Notifications, CodesAndTheWinCodeOfEachColour)
{
    EXPECT_EQ(UM_MACHINE_TURN, 3024);
    EXPECT_EQ(UM_RED_WINS, 3025);
    EXPECT_EQ(UM_YELLOW_WINS, 3026);
    EXPECT_EQ(WinCode(RED), 3025);
    EXPECT_EQ(WinCode(YELLOW), 3026);
}

TEST_F(GameTest, ANewGameWithThePersonRed)
{
    // Board, key and table are all made dirty first, so the checks below cannot pass on what a
    // fresh engine already held.
    PlayMoves(*engine, "4453");
    engine->hash16 = 1;
    StoreTable(*engine, 5, 3, 20, BOUND_EXACT, RED);
    view.calls.clear();

    engine->NewGame(RED);
    EXPECT_EQ(engine->CountStones(), 0);
    // An empty column's next free cell is its bottom one, numbered from 1: column 0 has cell 1,
    // column 6 has cell 7.
    for (int column = 0; column < COLUMNS; ++column)
        EXPECT_EQ(engine->colTop[column], column + 1);
    EXPECT_EQ(engine->moveNumber, 0);
    EXPECT_EQ(engine->humanToMove, 1);
    EXPECT_EQ(engine->humanColor, RED);
    EXPECT_EQ(engine->machineColor, YELLOW);
    EXPECT_EQ(engine->windowScore[3], 50) << "window scores of the person red";
    EXPECT_EQ(engine->windowScore[15], 55);
    EXPECT_EQ(ProbeTable(*engine, RED), nullptr) << "the table is emptied";
    EXPECT_TRUE(view.calls.empty()) << "no think, nothing shown";
}

TEST_F(GameTest, ANewGameWithThePersonYellowStartsWithTheMachinesStone)
{
    // Set before NewGame, which thinks at once when the machine has red.
    engine->depthCap = 3;
    view.calls.clear();
    engine->NewGame(YELLOW);
    EXPECT_EQ(engine->CountStones(), 1);
    EXPECT_EQ(engine->moveNumber, 1);
    EXPECT_EQ(engine->humanToMove, 1);
    EXPECT_EQ(engine->humanColor, YELLOW);
    EXPECT_EQ(engine->machineColor, RED);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.front(), "SetVariationText Niveau 1 / (+35) 4");
    EXPECT_EQ(view.calls.back(), "RepaintBoard");
    EXPECT_TRUE(view.CallsStartingWith("PostNotification").empty()) << "the first move is played at once";
}

TEST_F(GameTest, RefusedColumnsChangeNothing)
{
    struct Case {
        const char *moves;
        int column;
    };
    // Columns 7, -1 and 100 are off the board. The other two are full: six moves in "4" fill
    // column 3, and the six 7s fill column 6 on a board with other stones.
    const Case cases[] = {
        {"-", 7}, {"-", -1}, {"4453", 100}, {"444444", 3}, {"1111114444447777775", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves << ", column " << c.column);
        PlayMoves(*engine, c.moves);
        // PlayMoves leaves the keys alone, so they are brought into step with the board before the
        // snapshot.
        engine->RecomputeHash();
        view.calls.clear();
        const Snapshot before = Take();
        // PlayHumanMove answers 1 for a refused column and 0 for a stone played.
        EXPECT_EQ(engine->PlayHumanMove(c.column), 1);
        EXPECT_TRUE(Take() == before);
        EXPECT_TRUE(view.calls.empty());
    }
}

TEST_F(GameTest, ThePersonsStoneHandsTheTurnOver)
{
    PlayMoves(*engine, "4453");
    engine->RecomputeHash();
    const Snapshot before = Take();
    view.calls.clear();

    EXPECT_EQ(engine->PlayHumanMove(2), 0);
    // Yellow already holds cell 3 at the foot of column 2, so the stone lands one row up, 3 + 7 =
    // 10, and the next free cell becomes 17.
    EXPECT_EQ(engine->cells[10], RED);
    EXPECT_EQ(engine->colTop[2], 17);
    EXPECT_EQ(engine->moveNumber, before.moveNumber + 1);
    EXPECT_EQ(engine->humanToMove, 1) << "until the think begins";
    EXPECT_EQ(engine->hash16, before.hash16) << "the think recomputes the keys";
    EXPECT_EQ(engine->hash32, before.hash32);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"RepaintBoard", "PostNotification 3024"}));
}

TEST_F(GameTest, ThePersonsWinningStone)
{
    struct Case {
        std::uint8_t person;
        std::initializer_list<const char *> board;
        int column;
        int code;
    };
    // The last string is the bottom row. Red completes cells 1 to 4 along it; yellow puts a fourth
    // stone on the three in column 4.
    const Case cases[] = {
        {RED, {".......", ".......", ".......", ".......", "YYY....", "RRR...."}, 3, UM_RED_WINS},
        {YELLOW, {".......", ".......", ".......", "....Y..", "....Y.R", "RR..Y.R"}, 4, UM_YELLOW_WINS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("person " + std::to_string(c.person));
        // The previous case ended in a win and left humanToMove at 0. Starting as red brings the
        // turn back without a think; the colours are then set by hand, since NewGame(YELLOW) would
        // put a machine stone down.
        engine->NewGame(RED);
        SetBoard(*engine, c.board);
        engine->humanColor = c.person;
        engine->machineColor = OtherColour(c.person);
        // The window scores depend on which side has which colour, so they have to follow the
        // swap.
        engine->SetWindowScores(engine->humanColor, engine->machineColor);
        view.calls.clear();
        EXPECT_EQ(engine->PlayHumanMove(c.column), 0);
        EXPECT_TRUE(HasFour(*engine, c.person));
        EXPECT_EQ(engine->humanToMove, 0);
        // The win code takes the place of 3024: no machine turn is announced after a won game.
        EXPECT_EQ(view.calls, (std::vector<std::string>{"RepaintBoard", "PostNotification " + std::to_string(c.code)}));
    }
}

// The person's stone fills the board: the machine's turn is announced as usual, and its think
// ends the game silently.
TEST_F(GameTest, ThePersonFillingTheBoard)
{
    SetDrawnBoard(*engine);
    // Cell 39 is the top of column 3. Its stone is taken off by hand, so the next free cell and
    // the move number must be put back with it.
    engine->cells[39] = EMPTY;
    engine->colTop[3] = 39;
    engine->moveNumber = 41;
    view.calls.clear();
    EXPECT_EQ(engine->PlayHumanMove(3), 0);  // the person is red, the cell's colour in the drawn board
    EXPECT_EQ(view.calls, (std::vector<std::string>{"RepaintBoard", "PostNotification 3024"}));
    view.calls.clear();
    engine->depthCap = 4;
    engine->ThinkAndPlay(engine->machineColor);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(engine->humanToMove, 0);
    // Still 42: a think on a full board adds no stone and does not count one.
    EXPECT_EQ(engine->moveNumber, 42);
    EXPECT_EQ(engine->PlayHumanMove(0), 1) << "every column is full";
}

// The top cell of each column, 42 above all, is a cell the person can play: on a board where it is
// the only free cell, the stone goes there and its column, like every other, is then refused.
TEST_F(GameTest, TheLastFreeCellOfEachColumnIsPlayedAndAFullColumnRefused)
{
    struct Case {
        int column;
        int topCell;
    };
    // The top row is cells 36 to 42, so each top cell is 36 plus the column.
    const Case cases[] = {{0, 36}, {1, 37}, {2, 38}, {3, 39}, {4, 40}, {5, 41}, {6, 42}};
    for (const Case &c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column));
        SetDrawnBoard(*engine);
        // The person has the colour the drawn board holds there, so the stone makes no four.
        engine->humanColor = engine->cells[c.topCell];
        engine->machineColor = OtherColour(engine->humanColor);
        engine->SetWindowScores(engine->humanColor, engine->machineColor);
        engine->cells[c.topCell] = EMPTY;
        engine->colTop[c.column] = std::int16_t(c.topCell);
        engine->moveNumber = CELLS - 1;
        engine->RecomputeHash();
        view.calls.clear();
        // The full columns are tried first, while a free cell remains elsewhere: the refusal is
        // decided by the column, not by a full board.
        for (int column = 0; column < COLUMNS; ++column) {
            if (column != c.column) {
                EXPECT_EQ(engine->PlayHumanMove(column), 1) << "full column " << column;
            }
        }

        EXPECT_EQ(engine->PlayHumanMove(c.column), 0);
        EXPECT_EQ(engine->cells[c.topCell], engine->humanColor);
        // One row above the top: 43 for column 0, 49 for column 6. A value over CELLS is how a
        // full column is recognised.
        EXPECT_EQ(engine->colTop[c.column], c.topCell + COLUMNS);
        EXPECT_EQ(engine->moveNumber, CELLS);
        EXPECT_EQ(view.calls, (std::vector<std::string>{"RepaintBoard", "PostNotification 3024"}));

        const Snapshot filled = Take();
        view.calls.clear();
        for (int column = 0; column < COLUMNS; ++column)
            EXPECT_EQ(engine->PlayHumanMove(column), 1) << "full column " << column;
        EXPECT_TRUE(Take() == filled);
        EXPECT_TRUE(view.calls.empty());
    }
}

TEST_F(GameTest, MoveNumberCountsEachStoneAndTheThinkInProgress)
{
    // Lets the view look at the engine during its callbacks, which is when moveNumbersSeen is
    // filled.
    view.engine = engine.get();
    engine->depthCap = 3;
    ASSERT_EQ(engine->PlayHumanMove(3), 0);
    EXPECT_EQ(engine->moveNumber, 1);
    engine->ThinkAndPlay(engine->machineColor);
    ASSERT_FALSE(view.moveNumbersSeen.empty());
    // The person's stone made it 1; the think counts the stone it is choosing from the start, so
    // its callbacks see 2 and playing that stone adds nothing more.
    for (const int seen : view.moveNumbersSeen)
        EXPECT_EQ(seen, 2);
    EXPECT_EQ(engine->moveNumber, 2);
    EXPECT_EQ(engine->CountStones(), 2);
}

// Whole games, the person's columns drawn at random, played as the window plays them: a
// click only while the board accepts it, a think for each machine turn.
TEST_F(GameTest, GamesEndWithTheRightNotification)
{
    // A fixed seed and a plain remainder, with no library distribution, give the same draws with
    // any standard library.
    std::mt19937 random(11);
    // Index 0 counts the person's wins, index 1 the machine's.
    int wins[2] = {0, 0};
    for (int game = 0; game < 12; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        const std::uint8_t person = game % 2 ? YELLOW : RED;
        engine->depthCap = 2;
        engine->NewGame(person);
        view.calls.clear();
        for (;;) {
            ASSERT_EQ(engine->humanToMove, 1);
            ASSERT_EQ(engine->moveNumber, engine->CountStones());
            int column;
            // Ends because a column is always free here: each way the board can fill up leaves the
            // game loop below.
            do
                column = int(random() % COLUMNS);
            while (engine->colTop[column] > CELLS);
            view.calls.clear();
            ASSERT_EQ(engine->PlayHumanMove(column), 0);
            // A repaint, then one notification: the machine's turn or the person's win.
            ASSERT_EQ(view.calls.size(), 2u);
            if (view.calls[1] != "PostNotification 3024") {
                EXPECT_EQ(view.calls[1], "PostNotification " + std::to_string(WinCode(person)));
                EXPECT_TRUE(HasFour(*engine, person));
                EXPECT_EQ(engine->humanToMove, 0);
                ++wins[0];
                break;
            }
            view.calls.clear();
            engine->ThinkAndPlay(engine->machineColor);
            // With the person yellow, the person places stone 42. The think that follows has no
            // cell left and reports nothing, which is how a draw shows here.
            if (engine->CountStones() == CELLS && view.calls.empty()) {
                EXPECT_FALSE(HasFour(*engine, RED) || HasFour(*engine, YELLOW));
                break;
            }
            const auto posted = view.CallsStartingWith("PostNotification");
            // A think posts a notification only when the machine's stone wins.
            if (!posted.empty()) {
                EXPECT_EQ(posted, std::vector<std::string>{"PostNotification " +
                                                           std::to_string(WinCode(engine->machineColor))});
                EXPECT_TRUE(HasFour(*engine, engine->machineColor));
                EXPECT_EQ(engine->humanToMove, 0);
                ++wins[1];
                break;
            }
            EXPECT_FALSE(HasFour(*engine, RED) || HasFour(*engine, YELLOW));
            // With the person red, the machine places stone 42. That think did report, so the
            // silent case above does not catch it, and the turn still goes back to the person.
            if (engine->CountStones() == CELLS) {
                EXPECT_EQ(engine->humanToMove, 1);
                break;
            }
        }
    }
    EXPECT_GT(wins[1], 0) << "the machine won some games";
}

}  // namespace
