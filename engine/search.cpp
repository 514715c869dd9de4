// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Principal-variation alpha-beta search with a transposition table.
#include "engine.h"
#include "lines.h"
#include "moves.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int FIRST_PROBED_PLY = 2;  // the root orders its moves by its own list
constexpr int LAST_PROBED_PLY = 20;
constexpr bool IsProbedPly(int ply) { return ply >= FIRST_PROBED_PLY && ply <= LAST_PROBED_PLY; }
constexpr int LAST_PV_ROW = MAX_PLY - 1;
constexpr int NO_BEST = -30001;
constexpr std::int16_t NO_MOVE = -1;

}  // namespace

void TEngine::ClearPV()
{
    for (auto &row : pv)
        for (MoveEntry &entry : row)
            entry.column = NO_MOVE;
}

namespace {

// Thrown by a poll in which the window asked the search to stop. The search has nothing to give
// back, since it never writes the board, so it unwinds at once to Search, and no node tests for it.
struct SearchStopped {};

// Kept out of the node's own code: it runs once in POLL_INTERVAL nodes.
[[gnu::noinline, gnu::cold]] void GiveTheWindowItsTurn(TEngine &engine)
{
    engine.nextPoll += POLL_INTERVAL;
    engine.view->ProcessEventsDuringSearch();
    if (engine.stopRequested)
        throw SearchStopped{};
}

// The node's line becomes `move` followed by its child's line, up to the child's end or the row's
// last entry, two entries at a time: the entry after the end may be copied too, and is never read.
inline void SetLine(MoveEntry *line, const MoveEntry *childLine, int ply, MoveEntry move)
{
    line[0] = move;
    MoveEntry *to = line + 1;
    for (int k = 0, room = LAST_PV_ROW - ply; k < room; k += 2) {
        std::uint64_t pair;
        std::memcpy(&pair, childLine + k, sizeof pair);
        std::memcpy(to + k, &pair, sizeof pair);
        if (childLine[k].column == NO_MOVE || childLine[k + 1].column == NO_MOVE)
            break;
    }
}

// The line of a node whose best move has nothing searched below it.
inline void SetLineAlone(MoveEntry *line, MoveEntry move)
{
    line[0] = move;
    line[1].column = NO_MOVE;
}

}  // namespace

// A node that is not searched further: it counts, its line is empty, and its value is the running
// score.
inline std::int16_t TEngine::LeafNode(MoveEntry *line, std::uint8_t side)
{
    ++nodes;
    line->column = NO_MOVE;
    return LeafScore(side);
}

// Value of the position for `side`, searched `depth` plies deep, fail-soft: it may lie outside
// (alpha, beta). A win of the side to move at ply p is 10000 - p, a loss -(10000 - p), a node with no
// move 0, a leaf the running score. Board, keys and score are left as found (a root search leaves
// score at 0); row `ply` of pv receives the node's line.
std::int16_t TEngine::Search(std::int16_t ply, std::int16_t depth, std::int16_t alpha, std::int16_t beta,
                             std::uint8_t side)
{
    // Once the window has asked for a stop, a search's value means nothing: 0.
    if (stopRequested)
        return 0;
    try {
        return SearchFrom(ply, depth, alpha, beta, side);
    } catch (const SearchStopped &) {
        return 0;
    }
}

std::int16_t TEngine::SearchFrom(std::int16_t ply, std::int16_t depth, std::int16_t alpha, std::int16_t beta,
                                 std::uint8_t side)
{
    if (depth <= 0 || ply >= MAX_PLY) {
        if (nodes >= nextPoll) [[unlikely]]
            GiveTheWindowItsTurn(*this);
        MoveEntry scratch;  // the line of a leaf beyond the rows of pv
        return LeafNode(ply >= 1 && ply < PV_ROWS ? &pv[ply][ply] : &scratch, side);
    }
    // The board, the window scores or the keys may have changed since the last search (the
    // person's stone, a new game).
    if (ply == 1)
        score = 0;
    PrepareDropPlaces();
    SearchState &state = searchStates[ply];
    StateOfBoard(state, side);
    MoveEntry *const line = &pv[ply][ply];
    return std::int16_t(ply == 1 ? SearchNode<true>(state, line, ply, depth, alpha, beta)
                                 : SearchNode<false>(state, line, ply, depth, alpha, beta));
}


// Search's recursion, on the state of its ply, searchStates[ply]; the children's states are made in
// searchStates[ply + 1]. Every node writes its line before it returns, so a node reads only lines
// its own children have just written, never one left by an earlier search. A stop unwinds it
// from the poll (SearchStopped), with no record and no store.
template <bool ROOT>
[[gnu::flatten]] int TEngine::SearchNode(const SearchState &state, MoveEntry *const line, int ply, int depth,
                                         int alpha, int beta)
{
    // The leaf loop counts several nodes at once, so a threshold is tested rather than a multiple.
    if (nodes >= nextPoll) [[unlikely]]
        GiveTheWindowItsTurn(*this);
    assert(depth > 0 && ply < MAX_PLY && line == &pv[ply][ply] && &state == &searchStates[ply]);
    // Found from `state` rather than from ply, so that one pointer serves both.
    SearchState &childState = searchStates[(&state - searchStates) + 1];
    const std::uint8_t side = state.side;
    MoveEntry *const childLine = line + PV_CHILD_STEP;
    // The table's move for this node: it lives from here to the move list only, so it is the node's own.
    std::uint8_t hashMove = NO_HASH_MOVE;
    ++nodes;

    // Table lookup: a deep enough result ends the node or narrows its window; any result gives
    // the move to try first.
    TTEntry *entry = nullptr;
    const bool probed = !ROOT && IsProbedPly(ply);
    if (probed) {
        entry = ProbeTable(state.keys, side);
        if (entry) {
            const bool isWinOrLoss = entry->value == WIN_VALUE || entry->value == -WIN_VALUE;
            if (moveNumber + ply + depth <= entry->horizon || isWinOrLoss) {
                int v = entry->value;
                if (isWinOrLoss) {
                    // The stored horizon carries the ply of the winning stone.
                    const int distance = WIN_VALUE - (entry->horizon - moveNumber);
                    v = v > 0 ? distance : -distance;
                }
                // A node ended by the table has an empty line.
                if (entry->bound == BOUND_EXACT) {
                    line->column = NO_MOVE;
                    return v;
                }
                if (entry->bound == BOUND_LOWER && v > alpha) {
                    if (v >= beta) {
                        line->column = NO_MOVE;
                        return v;
                    }
                    alpha = v;
                } else if (entry->bound == BOUND_UPPER && v < beta) {
                    if (v <= alpha) {
                        line->column = NO_MOVE;
                        return v;
                    }
                    beta = v;
                }
            }
            hashMove = entry->bestColumn;
        }
    }
    if (std::int8_t(hashMove) < 0 || std::int8_t(hashMove) >= COLUMNS)
        hashMove = NO_HASH_MOVE;

    // Move list: the root's own, or below it the open columns with the table's move first. The
    // root is never looked up, so it has no table's move.
    int count;
    const MoveEntry *list;
    const std::int16_t nodeScore = state.sideScore;  // seen by this side
    if constexpr (ROOT) {
        count = PrepareRootMoves();
        list = moves[ply];
    } else {
        const movelists::OpenColumns &open = movelists::OrderedOpenColumns(state.fullColumns, hashMove);
        count = open.count;
        list = open.list;
    }
    if (count == 0) {
        line->column = NO_MOVE;
        return 0;
    }
    if (count == 1)
        ++depth;  // a forced reply costs no depth

    // Moves: the first with the full window, the others with a null window first.
    int best = NO_BEST;
    int bestIndex = 0;
    std::uint8_t bound = BOUND_UPPER;
    const std::uint8_t opponent = OtherColour(side);
    const int childPly = ply + 1;
    const int childDepth = depth - 1;
    const DropPlace *const places = dropPlaces[lines::DigitIndex(side)];
    // What searching move i gave to the window: true at a cutoff.
    const auto narrow = [&](int v) {
        if (v > alpha) {
            if (v >= beta) {
                bound = BOUND_LOWER;
                return true;
            }
            bound = BOUND_EXACT;
            alpha = v;
        }
        return false;
    };

    if (childDepth <= 0 || childPly >= MAX_PLY) {
        // Every child is a leaf: each is scored here from the stone's value, with no call and no
        // drop, and they are counted together. What a leaf is worth to this node is the running
        // score after the stone, from this side.
        int scored = 0;
        const auto countLeaves = [&] { nodes += scored; };
        for (; scored < count; ++scored) {
            const DropPlace &place = lines::PlaceAt(places, state.topPlace[list[scored].column]);
            const int lineSum = lines::LineSum(place, state.lineCode);
            if (lineSum >= WIN_VALUE) {
                countLeaves();
                SetLineAlone(line, list[scored]);
                return WIN_VALUE - ply;
            }
            const int v = nodeScore + lineSum + place.centrality;
            if constexpr (ROOT)
                moves[ROOT_LIST_ROW][scored].score = std::int16_t(v);
            if (v > best) {
                best = v;
                bestIndex = scored;
            }
            if (narrow(v)) {
                ++scored;
                break;
            }
        }
        countLeaves();
        SetLineAlone(line, list[bestIndex]);  // once, for the best leaf only
    } else {
        // The children look themselves up in the table: each child's slots are asked for while
        // its elder sibling is searched, the first child's before anything else. None is asked
        // for a child that a cutoff leaves unsearched, apart from the one after the cutoff. Those
        // of children past the probed plies are asked for too: they are rare, and a prefetch
        // changes nothing but the cache.
        const DropPlace *nextPlace = &lines::PlaceAt(places, state.topPlace[list[0].column]);
        PrefetchSlots(state.keys ^ nextPlace->keys);
        for (int i = 0; i < count; ++i) {
            const DropPlace &place = *nextPlace;
            if (i + 1 < count) {
                nextPlace = &lines::PlaceAt(places, state.topPlace[list[i + 1].column]);
                PrefetchSlots(state.keys ^ nextPlace->keys);
            }
            // The stone is scored before it is dropped: a four never needs the board.
            const int lineSum = lines::LineSum(place, state.lineCode);
            if (lineSum >= WIN_VALUE) {
                SetLineAlone(line, list[i]);
                return WIN_VALUE - ply;
            }
            // What the child's side sees is what this side loses by the stone.
            lines::MakeChild(childState, state, place, std::int16_t(-(nodeScore + lineSum + place.centrality)), opponent);
            int v;
            if (i == 0) {
                v = -SearchNode<false>(childState, childLine, childPly, childDepth, -beta, -alpha);
            } else {
                v = -SearchNode<false>(childState, childLine, childPly, childDepth, -alpha - 1, -alpha);
                if (alpha < v && v < beta)
                    v = -SearchNode<false>(childState, childLine, childPly, childDepth, -beta, -v);
            }
            if constexpr (ROOT)
                moves[ROOT_LIST_ROW][i].score = std::int16_t(v);
            if (v > best) {
                best = v;
                bestIndex = i;
                SetLine(line, childLine, ply, list[i]);
            }
            if (narrow(v))
                break;
        }
    }

    // Store. Wins and losses go in as +-10000 with the ply of the winning stone in the horizon.
    if (probed) {
        std::int16_t stored = std::int16_t(best);
        int reach = depth;
        const int size = std::abs(best);
        if (size >= WIN_THRESHOLD) {
            stored = best > 0 ? WIN_VALUE : std::int16_t(-WIN_VALUE);
            reach = WIN_VALUE - size - ply;
        }
        const std::int16_t horizon = std::int16_t(moveNumber + ply + reach);
        const std::uint8_t bestColumn = std::uint8_t(list[bestIndex].column);
        if (entry) {
            // A descendant may have taken the slot over for another position since the lookup;
            // then this result is dropped rather than written under the other position's keys.
            if (entry->Holds(state.keys, side) && horizon > entry->horizon) {
                entry->value = stored;
                entry->bound = bound;
                entry->bestColumn = bestColumn;
                entry->horizon = horizon;
            }
        } else {
            StoreTable(state.keys, stored, bestColumn, horizon, bound, side);
        }
    }
    return best;
}
