// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The line tables: the run of cells that can share a four-cell window with each cell.
#include "engine_fixture.h"

namespace {

// The line tables are ready once MakeEngine returns, and these tests only read them. They are
// checked three ways: window counts against a hand-written board, a few runs against literal
// cells, and every run against an independent walk.
class LinesTest : public ::testing::Test {
protected:
    RecordingView view;
    std::unique_ptr<TEngine> engine = MakeEngine(&view);
};

TEST_F(LinesTest, WindowsThroughEachCell)
{
    // Top row first, as the board is seen.
    const int expected[ROWS][COLUMNS] = {
        {3, 4, 5, 7, 5, 4, 3},    {4, 6, 8, 10, 8, 6, 4}, {5, 8, 11, 13, 11, 8, 5},
        {5, 8, 11, 13, 11, 8, 5}, {4, 6, 8, 10, 8, 6, 4}, {3, 4, 5, 7, 5, 4, 3},
    };
    int sum = 0;
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column) {
            const int cell = CellAt(column, row);
            // Row 0 is the bottom of the board but the table above starts with the top, hence the
            // flipped index.
            EXPECT_EQ(engine->cellWindows[cell], expected[ROWS - 1 - row][column]) << "cell " << cell;
            sum += engine->cellWindows[cell];
        }
    // Each window is counted once by each of its four cells: 69 * 4 = 276.
    EXPECT_EQ(sum, 276);  // 69 windows of four cells
    EXPECT_EQ(engine->cellWindows[0], 0);
}

struct Span {
    int first, last;
};

TEST_F(LinesTest, RunsOfCornerEdgeAndCentreCells)
{
    struct Case {
        int cell;
        Span spans[DIRECTIONS];  // horizontal, vertical, diagonal, anti-diagonal; first 0: none
    };
    // One step adds 1, 7, 8 or 6 to the cell number, by direction. Cell 25 is in row 3, column 3:
    // its vertical run starts three rows down at 4 but stops two rows up at 39, the top row.
    const Case cases[] = {
        {1, {{1, 4}, {1, 22}, {1, 25}, {0, 0}}},      {4, {{1, 7}, {4, 25}, {4, 28}, {4, 22}}},
        {7, {{4, 7}, {7, 28}, {0, 0}, {7, 25}}},      {25, {{22, 28}, {4, 39}, {1, 41}, {7, 37}}},
        {42, {{39, 42}, {21, 42}, {18, 42}, {0, 0}}}, {15, {{15, 18}, {1, 36}, {15, 39}, {0, 0}}},
    };
    for (const Case &c : cases) {
        for (int d = 0; d < DIRECTIONS; ++d) {
            SCOPED_TRACE("cell " + std::to_string(c.cell) + " direction " + std::to_string(d));
            const LineSpan &span = engine->lines[c.cell][d];
            EXPECT_EQ(span.first, c.spans[d].first);
            // A first cell of 0 means no window fits, and last is then not compared.
            if (c.spans[d].first != 0) {
                EXPECT_EQ(span.last, c.spans[d].last);
            }
        }
    }
}

// Every cell and direction against a walk on (row, column) coordinates, which knows the board's
// edges directly.
TEST_F(LinesTest, EveryRunMatchesAWalkOnTheBoard)
{
    const int rowStep[DIRECTIONS] = {0, 1, 1, 1};
    const int columnStep[DIRECTIONS] = {1, 0, 1, -1};
    auto onBoard = [](int row, int column) { return row >= 0 && row < ROWS && column >= 0 && column < COLUMNS; };
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const int cell = CellAt(column, row);
            int windows = 0;
            for (int d = 0; d < DIRECTIONS; ++d) {
                SCOPED_TRACE("cell " + std::to_string(cell) + " direction " + std::to_string(d));
                int back = 0, ahead = 0;
                // Three steps each way at most: a cell further off cannot share a four-cell window
                // with this one.
                while (back < 3 && onBoard(row - (back + 1) * rowStep[d], column - (back + 1) * columnStep[d]))
                    ++back;
                while (ahead < 3 && onBoard(row + (ahead + 1) * rowStep[d], column + (ahead + 1) * columnStep[d]))
                    ++ahead;
                const int firstCell = CellAt(column - back * columnStep[d], row - back * rowStep[d]);
                const int lastCell = CellAt(column + ahead * columnStep[d], row + ahead * rowStep[d]);
                const LineSpan &span = engine->lines[cell][d];
                // The run has back + ahead + 1 cells, so under 3 it is too short for a window.
                if (back + ahead < 3) {
                    EXPECT_EQ(span.first, 0);
                } else {
                    EXPECT_EQ(span.first, firstCell);
                    EXPECT_EQ(span.last, lastCell);
                    // A run of n cells holds n - 3 windows, all passing through this cell. For
                    // cell 25 that is 4 + 3 + 3 + 3 = 13, the centre value of the table in
                    // WindowsThroughEachCell.
                    windows += back + ahead - 2;
                }
            }
            EXPECT_EQ(engine->cellWindows[cell], windows) << "cell " << cell;
        }
    }
}

}  // namespace
