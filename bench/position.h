// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Positions written as the columns played from the empty board, for the bench tool and the tests.
#pragma once

#include <string>

#include "engine.h"

// Sets up `moves` (columns '1'..'7' played alternately, red first; "-" for the empty board) by
// writing the stones straight into the board after NewGame(RED): keys untouched, no view call.
// Returns an empty string, or what is wrong with `moves` (nothing searched then).
std::string SetUpPosition(TEngine &engine, const std::string &moves);

// The colour to move in a position set up from the empty board.
std::uint8_t ColourToMove(const TEngine &engine);
