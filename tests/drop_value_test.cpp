// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The search's own scoring of a drop, from line codes, against EvaluateMove reading the board.
#include <cstring>
#include <random>

#include "engine_fixture.h"
#include "lines.h"

namespace {

class DropValueTest : public ::testing::Test {
protected:
    RecordingView view;
    std::unique_ptr<TEngine> engine = MakeEngine(&view);

    // Plays random games through the search's states: before each drop, the value the search
    // reads must be EvaluateMove's once the stone is down, and the state the drop makes must be
    // the one made from the board with the stone; now and then the game goes back a few stones,
    // and the state kept for that ply must still be the board's.
    void PlayRandomGames(std::mt19937 &random, int games)
    {
        for (int game = 0; game < games; ++game) {
            SCOPED_TRACE("game " + std::to_string(game));
            std::memset(engine->cells, EMPTY, sizeof engine->cells);
            for (int column = 0; column < COLUMNS; ++column)
                engine->colTop[column] = std::int16_t(column + 1);
            engine->RecomputeHash();
            engine->PrepareDropPlaces();
            SearchState states[CELLS + 1];
            engine->StateOfBoard(states[0], RED);
            int played[CELLS], stones = 0;
            std::uint8_t colour = RED;
            while (stones < CELLS) {
                int column;
                do
                    column = int(random() % COLUMNS);
                while (engine->colTop[column] > CELLS);
                const int cell = engine->colTop[column];
                // The column's top, as the state keeps it, finds the place of the cell the stone goes to.
                const DropPlace *places = engine->dropPlaces[lines::DigitIndex(colour)];
                const DropPlace &place = lines::PlaceAt(places, states[stones].topPlaceOffset[column]);
                ASSERT_EQ(&place, &places[cell]) << "column " << column;
                const std::int16_t predicted = ValueOfDrop(*engine, states[stones], cell, colour);
                lines::MakeChild(states[stones + 1], states[stones], place, engine->score, OtherColour(colour));
                engine->MakeMove(column, colour);
                ASSERT_EQ(predicted, engine->EvaluateMove(column)) << "stone " << stones << " in column " << column;
                played[stones++] = column;
                ExpectStateOfTheBoard(states[stones], OtherColour(colour));
                if (predicted == WIN_VALUE)
                    break;
                colour = OtherColour(colour);
                if (random() % 5 == 0) {
                    const int lifts = std::min<int>(stones, int(random() % 3) + 1);
                    for (int k = 0; k < lifts; ++k, --stones, colour = OtherColour(colour))
                        UnmakeMove(*engine, played[stones - 1]);
                    ExpectStateOfTheBoard(states[stones], colour);
                }
            }
        }
    }

    void ExpectStateOfTheBoard(const SearchState &state, std::uint8_t sideToMove)
    {
        SearchState board;
        engine->StateOfBoard(board, sideToMove);
        for (int line = 0; line < CODE_LANES; ++line)
            ASSERT_EQ(state.lineCode[line], board.lineCode[line]) << "line " << line;
        for (int column = 0; column < COLUMNS; ++column)
            ASSERT_EQ(state.topPlaceOffset[column], board.topPlaceOffset[column]) << "column " << column;
        ASSERT_EQ(state.fullColumns, board.fullColumns) << "the full columns";
        ASSERT_EQ(state.keys, board.keys) << "the keys";
        ASSERT_EQ(state.side, board.side) << "the side to move";
    }
};

TEST_F(DropValueTest, EveryCellWithAWindowHasItsOwnPlaceOnALine)
{
    // Each cell lies on one line per direction exactly when a window fits there.
    for (int cell = 1; cell <= CELLS; ++cell)
        for (int d = 0; d < DIRECTIONS; ++d)
            EXPECT_EQ(lines::linePlaces[cell][d].line != lines::NO_LINE, engine->lines[cell][d].first != 0)
                << "cell " << cell << " direction " << d;
    // No table place is shared by two cells of one line.
    for (int a = 1; a <= CELLS; ++a)
        for (int b = a + 1; b <= CELLS; ++b)
            for (int d = 0; d < DIRECTIONS; ++d) {
                const lines::LinePlace &pa = lines::linePlaces[a][d], &pb = lines::linePlaces[b][d];
                if (pa.line != lines::NO_LINE && pa.line == pb.line) {
                    EXPECT_NE(pa.codeStep[0], pb.codeStep[0]) << "cells " << a << " and " << b;
                }
            }
}

TEST_F(DropValueTest, MatchesEvaluateMoveForBothRoles)
{
    std::mt19937 random(7);
    for (const std::uint8_t human : {RED, YELLOW, RED}) {
        SCOPED_TRACE(human == RED ? "person red" : "person yellow");
        engine->SetWindowScores(human, OtherColour(human));
        PlayRandomGames(random, 150);
    }
}

// Window scores other than the game's own still give EvaluateMove's values: their table is made
// when first needed, and both of the game's tables come back right afterwards.
TEST_F(DropValueTest, FollowsAnyWindowScores)
{
    std::mt19937 random(11);
    engine->SetWindowScores(RED, YELLOW);
    for (int sum = 0; sum < WINDOW_SUMS; ++sum)
        engine->windowScore[sum] = std::int16_t(7 * sum + 1);
    engine->parity[RED] = 1;
    PlayRandomGames(random, 60);
    for (const std::uint8_t human : {YELLOW, RED}) {
        engine->SetWindowScores(human, OtherColour(human));
        PlayRandomGames(random, 40);
    }
}

TEST_F(DropValueTest, ASearchFromOutsideReadsTheBoardAsItIsNow)
{
    // Stones written straight into the board, as the person's are, count in the next search.
    SetBoard(*engine, {".......", ".......", ".......", ".......", ".......", "RRR...."});
    engine->RecomputeHash();
    engine->SetWindowScores(RED, YELLOW);
    EXPECT_EQ(engine->Search(2, 1, -INFINITE_VALUE, INFINITE_VALUE, RED), WIN_VALUE - 2);
    EXPECT_EQ(engine->pv[2][2].column, 3);
}

// The search makes its children's states above its own ply: after a search the state it started
// from is still that of the board, which it never wrote.
TEST_F(DropValueTest, ASearchKeepsTheStateOfItsOwnPly)
{
    SetBoard(*engine, {".......", "...Y...", "..RR...", "..YY...", ".RYRY..", "YRRYRY."});
    engine->RecomputeHash();
    engine->SetWindowScores(RED, YELLOW);
    std::uint8_t before[CELLS + 1];
    std::memcpy(before, engine->cells, sizeof before);
    engine->Search(2, 6, -INFINITE_VALUE, INFINITE_VALUE, RED);
    ASSERT_GT(engine->nodes, 1000);
    ExpectStateOfTheBoard(engine->searchStates[2], RED);
    EXPECT_EQ(std::memcmp(engine->cells, before, sizeof before), 0);
    EXPECT_TRUE(engine->IsConsistent());
}

}  // namespace
