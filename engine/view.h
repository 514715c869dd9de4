// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The engine's only way to the window: six operations and three notification codes.
#pragma once

#include <cstdint>

inline constexpr int UM_MACHINE_TURN = 3024;  // the person's stone is down and did not win
inline constexpr int UM_RED_WINS = 3025;
inline constexpr int UM_YELLOW_WINS = 3026;

// The notification for four in a row of `colour`.
constexpr int WinCode(std::uint8_t colour) { return colour == 1 ? UM_RED_WINS : UM_YELLOW_WINS; }

class EngineView {
public:
    // Draws the whole board from `cells` before returning.
    virtual void RepaintBoard() = 0;
    // Queues `code` for the window and returns at once; it is handled later, from the event queue.
    virtual void PostNotification(int code) = 0;
    virtual void SetVariationText(const char *text) = 0;
    // Handles the events waiting in the queue; called after each iteration, once its best line is
    // shown. Inside an iteration the window runs from ProcessEventsDuringSearch.
    virtual void ProcessPendingEvents() = 0;
    // Called from inside an iteration, every POLL_INTERVAL nodes, so that the window can repaint,
    // open its menus and be closed while a long iteration runs. It must not change the position:
    // board presses and new games stay refused, as between iterations.
    virtual void ProcessEventsDuringSearch() = 0;
    virtual void SetStatisticsTexts(const char *hashText, const char *nodesText, const char *hitsText,
                                    const char *speedText) = 0;

protected:
    ~EngineView() = default;
};
