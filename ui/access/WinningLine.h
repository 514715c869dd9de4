// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Where a winning stone's line stands, for the sentence that tells the end of the game.
#pragma once

#include <cstdint>

// The two end cells of a line, numbered as in the engine.
struct TLineEnds {
    int first;
    int last;
};

// The longest line of `cell`'s colour through `cell` on `cells` (numbered as in the engine): in a
// row, a column or either diagonal, four stones or more for a winning one.
TLineEnds LongestLineThrough(const std::uint8_t *cells, int cell);
