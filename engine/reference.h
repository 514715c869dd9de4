// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Operations over the engine's record that the game never calls: the tests use them to set up
// positions and to check the search, which does the same work its own way, against them.
#pragma once

#include <cstdint>

#include "engine.h"

// Lifts the top stone of `column`, keys and all: the search never writes the board, so only the
// tests take stones back (board.cpp).
void UnmakeMove(TEngine &engine, int column);

// EvaluateMove of a stone of `colour` dropped into `cell`, free on top of its column in the
// position of `state`, from its line codes: the reference of the terms the search adds itself
// (evaluation.cpp).
std::int16_t ValueOfDrop(const TEngine &engine, const SearchState &state, int cell, std::uint8_t colour);

// The lookup and the store of the board's position (hash16, hash32), and the index-th slot (0..7)
// of that position: the reference of the table's rules, where the search has the keys in its own
// states (table.cpp).
TTEntry *ProbeTable(TEngine &engine, std::uint8_t side);
void StoreTable(TEngine &engine, std::int16_t value, std::uint8_t bestColumn, std::int16_t horizon, std::uint8_t bound,
                std::uint8_t side);
std::uint32_t TableSlot(const TEngine &engine, int index);

// Exchanges `column` with the first of the `count` entries of row `ply` of the move lists: the
// reference of the lists, the table's move first, that nodes below the root read from moves.h
// (moves.cpp).
void PromoteMove(TEngine &engine, int column, int ply, int count);

// Whether LaggedRandom has been drawn from in this process, by DrawKeys or anyone else: only the
// first draws give every run's 32-bit keys, which the tests' node counts depend on (keys.cpp).
bool LaggedRandomLoaded();
