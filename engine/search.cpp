// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Principal-variation alpha-beta search with a transposition table.
#include "engine.h"
#include "lines.h"

#include <cstdlib>

namespace {

constexpr int FIRST_PROBED_PLY = 2;  // the root orders its moves by its own list
constexpr int LAST_PROBED_PLY = 20;
constexpr int LAST_PV_ROW = MAX_PLY - 1;
constexpr std::int16_t NO_BEST = -30001;
constexpr std::int16_t NO_MOVE = -1;

constexpr std::int16_t Negate(int value) { return std::int16_t(-value); }

}  // namespace

void TEngine::ClearPV()
{
    for (auto &row : pv)
        for (MoveEntry &entry : row)
            entry.column = NO_MOVE;
}

namespace {

// The line of a node at `ply` starts at pv[ply][ply]; its child's at pv[ply + 1][ply + 1]. Nodes at
// plies 29 and 30 have no child row: their marks go to a scratch entry that nobody reads.
inline MoveEntry *ChildLine(TEngine &engine, int ply, MoveEntry &scratch)
{
    return ply < LAST_PV_ROW ? &engine.pv[ply + 1][ply + 1] : &scratch;
}

// The node's line becomes `move` followed by its child's line, up to the child's end or the row's.
inline void SetLine(MoveEntry *line, const MoveEntry *childLine, int ply, MoveEntry move)
{
    line[0] = move;
    MoveEntry *to = line + 1;
    for (const MoveEntry *from = childLine, *end = childLine + (LAST_PV_ROW - ply); from != end; ++from) {
        *to++ = *from;
        if (from->column == NO_MOVE)
            break;
    }
}

}  // namespace

void TEngine::UpdatePV(int ply, int index)
{
    MoveEntry scratch;
    SetLine(&pv[ply][ply], ChildLine(*this, ply, scratch), ply, moves[ply][index]);
}

// A node that is not searched further: it counts, and its value is the running score.
inline std::int16_t TEngine::LeafNode(MoveEntry *childLine, std::uint8_t side)
{
    hashMove = NO_HASH_MOVE;
    ++nodes;
    childLine->column = NO_MOVE;
    return LeafScore(side);
}

// Value of the position for `side`, searched `depth` plies deep, fail-soft: it may lie outside
// (alpha, beta). A win of the side to move at ply p is 10000 - p, a loss -(10000 - p), a node with no
// move 0, a leaf the running score. Board, keys and score are left as found (a root search leaves
// score at 0); row `ply` of pv receives the node's line.
std::int16_t TEngine::Search(std::int16_t ply, std::int16_t depth, std::int16_t alpha, std::int16_t beta,
                             std::uint8_t side)
{
    // The board may have been written since the last search (the person's stone is).
    PrepareLineCodes();
    return SearchNode(ply, depth, alpha, beta, side);
}

namespace {

// Kept out of the node's own code: it runs once in POLL_INTERVAL nodes.
[[gnu::noinline, gnu::cold]] void GiveTheWindowItsTurn(TEngine &engine)
{
    engine.nextPoll += POLL_INTERVAL;
    engine.view->ProcessEventsDuringSearch();
}

}  // namespace

// Search's recursion, on line codes kept in step with the board by its own drops and lifts.
// Once stopRequested is set, every node lifts its stone and returns after its current child, with
// no record and no store; its value then means nothing.
[[gnu::flatten]] std::int16_t TEngine::SearchNode(std::int16_t ply, std::int16_t depth, std::int16_t alpha,
                                                  std::int16_t beta, std::uint8_t side)
{
    // The leaf loop counts several nodes at once, so a threshold is tested rather than a multiple.
    if (nodes >= nextPoll) [[unlikely]]
        GiveTheWindowItsTurn(*this);
    MoveEntry scratch;
    MoveEntry *const childLine = ChildLine(*this, ply, scratch);
    if (depth <= 0 || ply >= MAX_PLY)
        return LeafNode(childLine, side);
    hashMove = NO_HASH_MOVE;
    ++nodes;

    // Table lookup: a deep enough result ends the node or narrows its window; any result gives
    // the move to try first.
    TTEntry *entry = nullptr;
    const bool probed = ply >= FIRST_PROBED_PLY && ply <= LAST_PROBED_PLY;
    if (probed) {
        entry = ProbeTable(side);
        if (entry) {
            const bool isWinOrLoss = entry->value == WIN_VALUE || entry->value == -WIN_VALUE;
            if (moveNumber + ply + depth <= entry->horizon || isWinOrLoss) {
                std::int16_t v = entry->value;
                if (isWinOrLoss) {
                    // The stored horizon carries the ply of the winning stone.
                    const int distance = WIN_VALUE - (entry->horizon - moveNumber);
                    v = std::int16_t(v > 0 ? distance : -distance);
                }
                if (entry->bound == BOUND_EXACT)
                    return v;
                if (entry->bound == BOUND_LOWER && v > alpha) {
                    if (v >= beta)
                        return v;
                    alpha = v;
                } else if (entry->bound == BOUND_UPPER && v < beta) {
                    if (v <= alpha)
                        return v;
                    beta = v;
                }
            }
            hashMove = entry->bestColumn;
        }
    }
    if (std::int8_t(hashMove) < 0 || std::int8_t(hashMove) >= COLUMNS)
        hashMove = NO_HASH_MOVE;

    // Move list.
    std::int16_t savedScore;
    int count;
    if (ply == 1) {
        score = 0;
        savedScore = 0;
        count = PrepareRootMoves();
    } else {
        savedScore = score;
        count = GenerateMoves(ply);
    }
    if (count == 0) {
        childLine->column = NO_MOVE;
        return 0;
    }
    if (hashMove != NO_HASH_MOVE)
        PromoteMove(hashMove, ply, count);
    if (count == 1)
        ++depth;  // a forced reply costs no depth

    // Moves: the first with the full window, the others with a null window first.
    std::int16_t best = NO_BEST;
    int bestIndex = 0;
    std::uint8_t bound = BOUND_UPPER;
    const std::uint8_t opponent = OtherColour(side);
    const std::int16_t childPly = std::int16_t(ply + 1);
    const std::int16_t childDepth = std::int16_t(depth - 1);
    const bool sideIsMachine = side == machineColor;
    MoveEntry *const line = &pv[ply][ply];
    const MoveEntry *const list = moves[ply];
    // What searching move i gave: its root score, the node's best and line, the window; true at a
    // cutoff. The child's line is marked empty after every move.
    const auto record = [&](int i, std::int16_t v) {
        if (ply == 1)
            moves[ROOT_LIST_ROW][i].score = v;
        if (v > best) {
            best = v;
            bestIndex = i;
            SetLine(line, childLine, ply, list[i]);
        }
        childLine->column = NO_MOVE;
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

    if (childDepth <= 0) {
        // Every child is a leaf: each is counted and scored here from the stone's value, with no
        // call and no drop. A leaf's value is the running score from the side to move there.
        MoveEntry grandchildScratch;
        MoveEntry *const grandchildLine = ChildLine(*this, childPly, grandchildScratch);
        for (int i = 0; i < count; ++i) {
            const int column = list[i].column;
            const std::int16_t moveValue = ValueOfDrop(colTop[column], side);
            if (moveValue == WIN_VALUE) {
                SetLine(line, childLine, ply, list[i]);
                return std::int16_t(WIN_VALUE - ply);
            }
            hashMove = NO_HASH_MOVE;
            ++nodes;
            grandchildLine->column = NO_MOVE;
            const std::int16_t v = sideIsMachine ? std::int16_t(savedScore + moveValue)
                                                 : Negate(std::int16_t(savedScore - moveValue));
            if (record(i, v))
                break;
        }
    } else {
        // The children look themselves up in the table: ask for their slots early, all at once.
        if (childPly >= FIRST_PROBED_PLY && childPly <= LAST_PROBED_PLY) {
            for (int i = 0; i < count; ++i) {
                const int cell = colTop[list[i].column];
                PrefetchSlots(std::uint16_t(hash16 ^ key16[cell][side]), hash32 ^ key32[cell][side]);
            }
        }
        for (int i = 0; i < count; ++i) {
            const int column = list[i].column;
            // The stone is scored before it is dropped: a four never needs the board.
            const int cell = colTop[column];
            const std::int16_t moveValue = ValueOfDrop(cell, side);
            if (moveValue == WIN_VALUE) {
                SetLine(line, childLine, ply, list[i]);
                return std::int16_t(WIN_VALUE - ply);
            }
            score = std::int16_t(sideIsMachine ? savedScore + moveValue : savedScore - moveValue);
            DropStone(column, side);
            std::int16_t v;
            if (i == 0) {
                v = Negate(SearchNode(childPly, childDepth, Negate(beta), Negate(alpha), opponent));
            } else {
                v = Negate(SearchNode(childPly, childDepth, std::int16_t(-alpha - 1), Negate(alpha), opponent));
                if (alpha < v && v < beta && !stopRequested) {
                    childLine->column = NO_MOVE;
                    v = Negate(SearchNode(childPly, childDepth, Negate(beta), Negate(v), opponent));
                }
            }
            LiftStone(column, cell);
            score = savedScore;
            if (stopRequested) [[unlikely]]
                return best;
            if (record(i, v))
                break;
        }
    }

    // Store. Wins and losses go in as +-10000 with the ply of the winning stone in the horizon.
    if (probed) {
        std::int16_t stored = best;
        int reach = depth;
        const int size = std::abs(int(best));
        if (size >= WIN_THRESHOLD) {
            stored = best > 0 ? WIN_VALUE : std::int16_t(-WIN_VALUE);
            reach = WIN_VALUE - size - ply;
        }
        const std::int16_t horizon = std::int16_t(moveNumber + ply + reach);
        const std::uint8_t bestColumn = std::uint8_t(moves[ply][bestIndex].column);
        if (entry) {
            // A descendant may have taken the slot over for another position since the lookup;
            // then this result is dropped rather than written under the other position's keys.
            if (entry->Holds(hash16, hash32, side) && horizon > entry->horizon) {
                entry->value = stored;
                entry->bound = bound;
                entry->bestColumn = bestColumn;
                entry->horizon = horizon;
            }
        } else {
            StoreTable(stored, bestColumn, horizon, bound, side);
        }
    }
    return best;
}
