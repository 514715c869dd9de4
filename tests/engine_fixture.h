// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Shared helpers of the engine tests: a prepared engine, boards drawn as pictures, and a view
// that records every call the engine makes to it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "position.h"
#include "reference.h"

// Every call of the engine to its window, in order, as readable lines.
class RecordingView final : public EngineView {
public:
    std::vector<std::string> calls;
    const TEngine *engine = nullptr;  // when set, the move number seen at each best variation
    std::vector<int> moveNumbersSeen;

    void RepaintBoard() override { calls.emplace_back("RepaintBoard"); }
    void PostNotification(int code) override { calls.push_back("PostNotification " + std::to_string(code)); }
    void SetVariationText(const char *text) override
    {
        calls.push_back(std::string("SetVariationText ") + text);
        if (engine)
            moveNumbersSeen.push_back(engine->moveNumber);
    }
    std::function<void()> onPendingEvents;  // runs after each iteration's events are recorded, when set
    void ProcessPendingEvents() override
    {
        calls.emplace_back("ProcessPendingEvents");
        if (onPendingEvents)
            onPendingEvents();
    }
    // Polls from inside an iteration are counted, not listed: how many there are depends on the
    // node count, and the order of the other calls stays readable.
    int pollsDuringSearch = 0;
    std::function<void()> onPoll;  // runs at every poll, when set
    void ProcessEventsDuringSearch() override
    {
        ++pollsDuringSearch;
        if (onPoll)
            onPoll();
    }
    void SetStatisticsTexts(const char *hashText, const char *nodesText, const char *hitsText,
                            const char *speedText) override
    {
        calls.push_back(std::string("SetStatisticsTexts ") + hashText + " | " + nodesText + " | " + hitsText + " | " +
                        speedText);
    }

    // The calls whose line starts with `prefix`.
    std::vector<std::string> CallsStartingWith(const std::string &prefix) const
    {
        std::vector<std::string> found;
        for (const std::string &call : calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
};

// Whether this process has drawn from the random sources yet, as the engine knows it, whoever drew
// (MakeEngine, CreateTable called directly, a test of the generators). The 32-bit keys, and so node
// counts, are those of the process's first engine only; ctest runs each test in a process of its own.
inline bool RandomSourcesUsed() { return LaggedRandomLoaded(); }

// Built as the program builds its engine: line tables, table and keys, 2 seconds, a game with the
// person red.
inline std::unique_ptr<TEngine> MakeEngine(EngineView *view)
{
    auto engine = std::make_unique<TEngine>();  // value-initialised: every field zero
    engine->view = view;
    engine->InitLineTables();
    EXPECT_TRUE(engine->CreateTable());
    engine->timeLimit = 2;
    engine->NewGame(RED);
    return engine;
}

// An engine whose position, for the table, is given by its two keys alone.
class KeyedEngineTest : public ::testing::Test {
protected:
    RecordingView view;
    std::unique_ptr<TEngine> engine = MakeEngine(&view);

    void SetKeys(std::uint16_t hash16, std::uint32_t hash32)
    {
        engine->hash16 = hash16;
        engine->hash32 = hash32;
    }
};

// For a test that reads the generators from their start: it needs a process of its own.
#define REQUIRE_FRESH_RANDOM_SOURCES()                                                                 \
    do {                                                                                               \
        if (RandomSourcesUsed())                                                                       \
            GTEST_SKIP() << "the random sources were used before: run this test alone, as ctest does"; \
    } while (false)

// Writes a board drawn top row first ('.' empty, 'R' red, 'Y' yellow) into the engine: cells,
// column tops, and a move number that counts the stones. Keys are left alone.
inline void SetBoard(TEngine &engine, std::initializer_list<const char *> rowsTopFirst)
{
    ASSERT_EQ(rowsTopFirst.size(), std::size_t(ROWS));
    for (int cell = 0; cell <= CELLS; ++cell)
        engine.cells[cell] = EMPTY;
    int row = ROWS - 1;
    for (const char *line : rowsTopFirst) {
        ASSERT_EQ(std::string(line).size(), std::size_t(COLUMNS)) << line;
        for (int column = 0; column < COLUMNS; ++column) {
            const char mark = line[column];
            ASSERT_TRUE(mark == '.' || mark == 'R' || mark == 'Y') << line;
            engine.cells[CellAt(column, row)] = mark == 'R' ? RED : mark == 'Y' ? YELLOW : EMPTY;
        }
        --row;
    }
    for (int column = 0; column < COLUMNS; ++column) {
        int top = column + 1;
        while (top <= CELLS && engine.cells[top] != EMPTY)
            top += COLUMNS;
        for (int above = top; above <= CELLS; above += COLUMNS)
            ASSERT_EQ(engine.cells[above], EMPTY) << "a stone floats above column " << column;
        engine.colTop[column] = std::int16_t(top);
    }
    engine.moveNumber = engine.CountStones();
}

// For tests that write a slot directly: gives the slot the tag a store would have given it, 0
// when it is empty, so that lookups see the slot as written.
inline void RetagSlot(TEngine &engine, std::uint32_t slot)
{
    const TTEntry &entry = engine.table[slot];
    engine.tags[slot] = entry.bound == BOUND_EMPTY ? std::uint8_t(0) : SlotTag(entry.check32, entry.sideToMove);
}

// Sets up a move string as the bench tool does; fails the test if the string is refused.
inline void PlayMoves(TEngine &engine, const std::string &moves)
{
    const std::string problem = SetUpPosition(engine, moves);
    ASSERT_EQ(problem, "") << moves;
}

inline std::vector<int> ListColumns(const TEngine &engine, int row, int count)
{
    std::vector<int> columns;
    for (int i = 0; i < count; ++i)
        columns.push_back(engine.moves[row][i].column);
    return columns;
}

// The variation in row `ply` of pv, columns 0..6, up to its end.
inline std::vector<int> Variation(const TEngine &engine, int ply)
{
    std::vector<int> variation;
    for (int j = ply; j < MAX_PLY && engine.pv[ply][j].column != -1; ++j)
        variation.push_back(engine.pv[ply][j].column);
    return variation;
}

// A full board with no four in a row anywhere.
inline void SetDrawnBoard(TEngine &engine)
{
    // The board as it looks, the top row first.
    // clang-format off
    SetBoard(engine, {
        "YYRRYYR",
        "RRYYRRY",
        "YYRRYYR",
        "RRYYRRY",
        "YYRRYYR",
        "RRYYRRY",
    });
    // clang-format on
}
