// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "position.h"

#include "quote.h"

// Replays the columns one by one onto a fresh board, and stops at the first character, full column
// or finished game that makes the position unusable; the stones placed so far then stay on the
// board.
std::string SetUpPosition(TEngine &engine, const std::string &moves)
{
    engine.NewGame(RED);
    if (moves == "-")
        return "";
    if (moves.empty())
        return "no moves given (use - for the empty board)";
    std::uint8_t colour = RED;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const char digit = moves[i];
        if (digit < '1' || digit > '7')
            return "not a column 1 to 7: " + QuoteArgument(std::string_view(&digit, 1));
        const int column = digit - '1';
        // colTop is the next free cell: for column 4 it goes 4, 11, ... 39, then 46, which is past
        // 42.
        if (engine.colTop[column] > CELLS)
            return "stone " + std::to_string(i + 1) + " goes into full column " + digit;
        engine.cells[engine.colTop[column]] = colour;
        engine.colTop[column] = std::int16_t(engine.colTop[column] + COLUMNS);
        ++engine.moveNumber;
        if (engine.EvaluateMove(column) == WIN_VALUE)
            return "stone " + std::to_string(i + 1) + " makes four in a row";
        colour = OtherColour(colour);
    }
    if (engine.CountStones() == CELLS)
        return "the moves fill the board";
    return "";
}

// Red starts, so an even count means red.
std::uint8_t ColourToMove(const TEngine &engine) { return engine.CountStones() % 2 == 0 ? RED : YELLOW; }
