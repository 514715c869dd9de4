// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The machine's turn: iterative deepening under the thinking time, the report, and the stone.
#include "engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>

namespace {

constexpr int TEXT_SIZE = 160;

// Whole seconds of a monotonic clock, so that setting the system's time cannot end or stretch a think.
std::int64_t CurrentSecond()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void TEngine::ShowVariation(std::int16_t value, std::int16_t depth)
{
    char text[TEXT_SIZE];
    int length = std::snprintf(text, sizeof text, "Niveau %d / (%+d)", depth, value);
    for (int j = 1; j < MAX_PLY && pv[1][j].column != -1; ++j)
        length += std::snprintf(text + length, sizeof text - length, " %d", pv[1][j].column + 1);
    view->SetVariationText(text);
    view->ProcessPendingEvents();
}

void TEngine::ThinkAndPlay(std::uint8_t colour)
{
    humanToMove = 0;
    if (CountStones() == CELLS)
        return;

    nodes = 0;
    ++moveNumber;
    RecomputeHash();
    assert(IsConsistent());
    // Before the first ClearTable the slots and their tags are undefined, and no think runs then.
    assert(!tableCleared || TableTagsMatch());
    machineColor = colour;
    humanColor = OtherColour(colour);
    SetWindowScores(humanColor, machineColor);
    rootListSaved = 0;
    ClearPV();

    // Under a depth cap the think is a measurement: it reads no clock, so its texts always repeat.
    const bool capped = depthCap > 0;
    const int lastIteration = capped ? std::min<int>(depthCap, MAX_ITERATION) : MAX_ITERATION;
    iterDepth = 1;
    std::int16_t alpha = -INFINITE_VALUE;
    std::int16_t beta = INFINITE_VALUE;
    const std::int64_t start = capped ? 0 : CurrentSecond();
    nextPoll = POLL_INTERVAL;
    for (;;) {
        // The first iteration always runs, whatever the clock says, so there is always a variation to play.
        if (!capped && iterDepth > 1 && CurrentSecond() - start >= timeLimit)
            break;
        if (iterDepth > lastIteration)
            break;
        std::int16_t e = Search(1, iterDepth, alpha, beta, colour);
        if (stopRequested)
            break;
        if (e <= alpha)
            e = Search(1, iterDepth, -INFINITE_VALUE, std::int16_t(e + 1), colour);
        else if (e >= beta)
            e = Search(1, iterDepth, std::int16_t(e - 1), INFINITE_VALUE, colour);
        if (stopRequested)
            break;
        alpha = std::int16_t(e - ASPIRATION);
        beta = std::int16_t(e + ASPIRATION);
        ShowVariation(e, iterDepth);
        if (stopRequested || e > FOUND_WIN)
            break;  // a forced win; a forced loss plays on
        ++iterDepth;
    }

    assert(IsConsistent() && "the search gives the board and its keys back as it found them");
    assert((!tableCleared || TableTagsMatch()) && "every store and update kept the tags in step");
    // The window is closing: nothing more is shown, played or announced.
    if (stopRequested)
        return;

    char hashText[TEXT_SIZE], nodesText[TEXT_SIZE], hitsText[TEXT_SIZE], speedText[TEXT_SIZE];
    std::snprintf(hashText, sizeof hashText, "%ld / %ld / %ld", long(ttStored), long(ttHits), long(ttFailed));
    std::snprintf(nodesText, sizeof nodesText, "noeuds: %ld", long(nodes));
    std::snprintf(hitsText, sizeof hitsText, "Hits: %6.2lf%%", double(ttHits) * 100 / double(nodes));
    const std::int64_t elapsed = capped ? 1 : std::max<std::int64_t>(CurrentSecond() - start, 1);
    std::snprintf(speedText, sizeof speedText, "Vitesse: %ld n/s", long(nodes / elapsed));
    view->SetStatisticsTexts(hashText, nodesText, hitsText, speedText);

    // moveNumber already counts this stone.
    const int column = pv[1][1].column;
    MakeMove(column, colour);
    const std::int16_t value = EvaluateMove(column);
    view->RepaintBoard();
    humanToMove = value != WIN_VALUE;
    if (value == WIN_VALUE)
        view->PostNotification(WinCode(machineColor));
}
