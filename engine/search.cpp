// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Principal-variation alpha-beta search with a transposition table.
//
// How a search flows. Search, called from outside (the think, the tests), makes its ply's state
// from the board and calls SearchNode, the recursion. Each ply has its own SearchState: a child's
// is its parent's plus its drop place's steps, so nothing is undone after a child, and the board is
// never written. pv is a triangular table of variations: a node at ply p writes its best move and
// its best child's variation into pv[p][p..], the child having written its own PV_CHILD_STEP
// entries further on, in pv[p + 1][p + 1..]; row 1 is the principal variation. The root (ply 1)
// takes its moves from the saved root list and records their scores there, for the next
// iteration's order; it is never looked up. Below it a node at plies 2..20 is looked up and stored,
// and reads its list from moves.h. A node whose children are all leaves scores them in its own
// loop. Every POLL_INTERVAL nodes the view has its turn; a stop asked for then throws
// SearchStopped from the poll, which unwinds the whole recursion to Search.
#include "engine.h"
#include "lines.h"
#include "moves.h"

#include <bit>
#include <cassert>
#include <cstddef>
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

// Thrown by a poll during which the window asked the search to stop. The search has nothing to give
// back, since it never writes the board, so it unwinds at once to Search, and no node tests for it.
struct SearchStopped {};

// The view's turn during a search. Kept out of the node's own code: it runs once in
// POLL_INTERVAL nodes.
[[gnu::noinline, gnu::cold]] void GiveTheViewItsTurn(TEngine &engine)
{
    engine.nextPoll += POLL_INTERVAL;
    engine.view->ProcessEventsDuringSearch();
    if (engine.stopRequested)
        throw SearchStopped{};
}

// The sign bits of the two columns in a pair of entries read as one word: only NO_MOVE is negative.
static_assert(sizeof(MoveEntry) == 4 && offsetof(MoveEntry, column) == 0 && std::endian::native == std::endian::little);
constexpr std::uint64_t PAIR_COLUMN_SIGNS = 0x0000800000008000;

// The node's variation becomes `move` followed by its child's, up to the child's end or the row's
// last entry, two entries at a time: the entry after the end may be copied too, and is never read.
inline void SetVariation(MoveEntry *variation, const MoveEntry *childVariation, int ply, MoveEntry move)
{
    variation[0] = move;
    MoveEntry *to = variation + 1;
    for (int k = 0, room = LAST_PV_ROW - ply; k < room; k += 2) {
        std::uint64_t pair;
        std::memcpy(&pair, childVariation + k, sizeof pair);
        std::memcpy(to + k, &pair, sizeof pair);
        if (pair & PAIR_COLUMN_SIGNS)
            break;
    }
}

// The variation of a node whose best move has nothing searched below it.
inline void SetVariationAlone(MoveEntry *variation, MoveEntry move)
{
    variation[0] = move;
    variation[1].column = NO_MOVE;
}

}  // namespace

// A node that is not searched further: it counts, its variation is empty, and its value is the
// running score.
inline std::int16_t TEngine::LeafNode(MoveEntry *variation, std::uint8_t side)
{
    ++nodes;
    variation->column = NO_MOVE;
    return LeafScore(side);
}

// Value of the position for `side`, searched `depth` plies deep, fail-soft: it may lie outside
// (alpha, beta). A win of the side to move at ply p is 10000 - p, a loss -(10000 - p), a node with no
// move 0, a leaf the running score. Board, keys and score are left as found (a root search leaves
// score at 0); row `ply` of pv receives the node's variation.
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
            GiveTheViewItsTurn(*this);
        MoveEntry scratch;  // the variation of a leaf beyond the rows of pv
        return LeafNode(ply >= 1 && ply < PV_ROWS ? &pv[ply][ply] : &scratch, side);
    }
    // The board, the window scores or the keys may have changed since the last search (the
    // person's stone, a new game).
    if (ply == 1)
        score = 0;
    PrepareDropPlaces();
    SearchState &state = searchStates[ply];
    StateOfBoard(state, side);
    MoveEntry *const variation = &pv[ply][ply];
    return std::int16_t(ply == 1 ? SearchNode<true>(state, variation, ply, depth, alpha, beta)
                                 : SearchNode<false>(state, variation, ply, depth, alpha, beta));
}


// Search's recursion, on the state of its ply, searchStates[ply]; the children's states are made in
// searchStates[ply + 1]. Every node writes its variation before it returns, so a node reads only
// variations its own children have just written, never one left by an earlier search. A stop unwinds it
// from the poll (SearchStopped), with no record and no store.
template <bool ROOT>
[[gnu::flatten]] int TEngine::SearchNode(const SearchState &state, MoveEntry *const variation, int ply, int depth,
                                         int alpha, int beta)
{
    // The leaf loop counts several nodes at once, so a threshold is tested rather than a multiple.
    if (nodes >= nextPoll) [[unlikely]]
        GiveTheViewItsTurn(*this);
    assert(depth > 0 && ply < MAX_PLY && variation == &pv[ply][ply] && &state == &searchStates[ply]);
    // Found from `state` rather than from ply, so that one pointer serves both.
    SearchState &childState = searchStates[(&state - searchStates) + 1];
    const std::uint8_t side = state.side;
    MoveEntry *const childVariation = variation + PV_CHILD_STEP;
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
            if (TableValueReaches(entry->value, entry->horizon, moveNumber + ply + depth)) {
                const int v = ValueFromTable(entry->value, entry->horizon, moveNumber);
                // A node ended by the table has an empty variation.
                if (entry->bound == BOUND_EXACT) {
                    variation->column = NO_MOVE;
                    return v;
                }
                if (entry->bound == BOUND_LOWER && v > alpha) {
                    if (v >= beta) {
                        variation->column = NO_MOVE;
                        return v;
                    }
                    alpha = v;
                } else if (entry->bound == BOUND_UPPER && v < beta) {
                    if (v <= alpha) {
                        variation->column = NO_MOVE;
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
        variation->column = NO_MOVE;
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
    // The two halves of a move, the same for a leaf child and a searched one. First its stone is
    // scored, before anything is dropped: a four ends the node at once, with the move as its
    // variation; otherwise scoreAfter is this side's running score after the stone.
    const auto dropWins = [&](int i, const DropPlace &place, int &scoreAfter) {
        const int lineSum = lines::LineSum(place, state.lineCode);
        if (lineSum >= WIN_VALUE) {
            SetVariationAlone(variation, list[i]);
            return true;
        }
        scoreAfter = nodeScore + lineSum + place.centrality;
        return false;
    };
    // Then its value: the root records it, it may become the best so far (then onBest runs with
    // the move's index), and it narrows the window; true at a cutoff.
    const auto keepValue = [&](int i, int v, auto &&onBest) {
        if constexpr (ROOT)
            moves[ROOT_LIST_ROW][i].score = std::int16_t(v);
        if (v > best) {
            best = v;
            bestIndex = i;
            onBest(i);
        }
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
        // drop, and they are counted together, all those before a four or up to a cutoff's. What
        // a leaf is worth to this node is the running score after the stone, from this side.
        const auto bestLeafLater = [](int) {};
        int scored = 0;
        for (; scored < count; ++scored) {
            const DropPlace &place = lines::PlaceAt(places, state.topPlaceOffset[list[scored].column]);
            int scoreAfter;
            if (dropWins(scored, place, scoreAfter)) {
                nodes += scored;
                return WIN_VALUE - ply;
            }
            if (keepValue(scored, scoreAfter, bestLeafLater)) {
                ++scored;
                break;
            }
        }
        nodes += scored;
        SetVariationAlone(variation, list[bestIndex]);  // once, for the best leaf only
    } else {
        // The children look themselves up in the table: each child's slots are asked for while
        // its elder sibling is searched, the first child's before anything else. None is asked
        // for a child that a cutoff leaves unsearched, apart from the one after the cutoff. Those
        // of children past the probed plies are asked for too: they are rare, and a prefetch
        // changes nothing but the cache.
        const auto takeChildVariation = [&](int i) { SetVariation(variation, childVariation, ply, list[i]); };
        const DropPlace *nextPlace = &lines::PlaceAt(places, state.topPlaceOffset[list[0].column]);
        PrefetchSlots(state.keys ^ nextPlace->keys);
        for (int i = 0; i < count; ++i) {
            const DropPlace &place = *nextPlace;
            if (i + 1 < count) {
                nextPlace = &lines::PlaceAt(places, state.topPlaceOffset[list[i + 1].column]);
                PrefetchSlots(state.keys ^ nextPlace->keys);
            }
            int scoreAfter;
            if (dropWins(i, place, scoreAfter))
                return WIN_VALUE - ply;
            // What the child's side sees is what this side loses by the stone.
            lines::MakeChild(childState, state, place, std::int16_t(-scoreAfter), opponent);
            int v;
            if (i == 0) {
                v = -SearchNode<false>(childState, childVariation, childPly, childDepth, -beta, -alpha);
            } else {
                v = -SearchNode<false>(childState, childVariation, childPly, childDepth, -alpha - 1, -alpha);
                if (alpha < v && v < beta)
                    v = -SearchNode<false>(childState, childVariation, childPly, childDepth, -beta, -v);
            }
            if (keepValue(i, v, takeChildVariation))
                break;
        }
    }

    if (probed) {
        const TableValue stored = ValueToTable(best, ply, depth, moveNumber);
        const std::uint8_t bestColumn = std::uint8_t(list[bestIndex].column);
        if (entry) {
            // A descendant may have taken the slot over for another position since the lookup;
            // then this result is dropped rather than written under the other position's keys.
            if (entry->Holds(state.keys, side) && stored.horizon > entry->horizon) {
                entry->value = stored.value;
                entry->bound = bound;
                entry->bestColumn = bestColumn;
                entry->horizon = stored.horizon;
            }
        } else {
            StoreTable(state.keys, stored.value, bestColumn, stored.horizon, bound, side);
        }
    }
    return best;
}
