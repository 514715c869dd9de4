// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// A game between the person and the machine: who may move when, and how the turn is handed over.
#include "engine.h"

#include <cstring>

void TEngine::NewGame(std::uint8_t human)
{
    moveNumber = 0;
    ClearTable();
    humanColor = human;
    machineColor = OtherColour(human);
    std::memset(cells, EMPTY, sizeof cells);
    for (int column = 0; column < COLUMNS; ++column)
        colTop[column] = std::int16_t(column + 1);
    SetWindowScores(humanColor, machineColor);
    humanToMove = human == RED;
    // The machine has red: it drops the first stone now, with no notification queued.
    if (!humanToMove)
        ThinkAndPlay(machineColor);
}

int TEngine::PlayHumanMove(int column)
{
    if (column < 0 || column >= COLUMNS || colTop[column] > CELLS)
        return 1;
    ++moveNumber;
    // The keys stay as they are: the think recomputes them from the board.
    cells[colTop[column]] = humanColor;
    colTop[column] = std::int16_t(colTop[column] + COLUMNS);
    const std::int16_t value = EvaluateMove(column);
    view->RepaintBoard();
    if (value == WIN_VALUE) {
        humanToMove = 0;
        view->PostNotification(WinCode(humanColor));
    } else {
        view->PostNotification(UM_MACHINE_TURN);
    }
    return 0;
}
