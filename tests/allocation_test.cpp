// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// A transposition table that cannot be allocated is reported, so that the program can end with
// status 1 instead of searching through a null table.
#include <new>

#include "engine_fixture.h"

namespace {

bool refuseTables = false;

}  // namespace

// The engine allocates its table with the aligned nothrow form; this binary's version can refuse it.
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    if (refuseTables && size >= TABLE_SLOTS * sizeof(TTEntry))
        return nullptr;
    try {
        return ::operator new[](size, alignment);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

namespace {

TEST(AllocationTest, ATableThatCannotBeAllocatedIsReported)
{
    auto engine = std::make_unique<TEngine>();
    engine->InitLineTables();
    refuseTables = true;
    EXPECT_FALSE(engine->CreateTable());
    EXPECT_EQ(engine->table, nullptr);
    refuseTables = false;
    EXPECT_TRUE(engine->CreateTable());
    EXPECT_NE(engine->table, nullptr);
}

}  // namespace
