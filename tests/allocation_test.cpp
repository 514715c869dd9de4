// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// A transposition table that cannot be allocated is reported, so that the program can end with
// status 1 instead of searching through a null table; so are its tags, and then the table is
// given back too.
#include <cstdlib>
#include <new>

#include "engine_fixture.h"

namespace {

enum class Refuse { Nothing, Table, Tags };
Refuse refuse = Refuse::Nothing;
// The large blocks handed out and not yet given back: the table and the tags are the engine's only
// blocks of TABLE_SLOTS bytes or more.
constexpr int HELD_MAX = 4;
void *held[HELD_MAX];
int largeBlocksLive = 0;

bool IsLarge(std::size_t size) { return size >= TABLE_SLOTS; }

}  // namespace

// The engine allocates its table and tags with the aligned nothrow form and gives them back with
// the aligned delete; this binary's versions can refuse either and count what is held.
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    const bool isTable = size >= TABLE_SLOTS * sizeof(TTEntry);
    if ((refuse == Refuse::Table && isTable) || (refuse == Refuse::Tags && IsLarge(size) && !isTable))
        return nullptr;
    const std::size_t align = static_cast<std::size_t>(alignment);
    void *memory = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (memory != nullptr && IsLarge(size) && largeBlocksLive < HELD_MAX)
        held[largeBlocksLive++] = memory;
    return memory;
}

void operator delete[](void *memory, std::align_val_t) noexcept
{
    for (int i = 0; i < largeBlocksLive; ++i) {
        if (held[i] == memory) {
            held[i] = held[--largeBlocksLive];
            break;
        }
    }
    std::free(memory);
}

namespace {

TEST(AllocationTest, ATableOrTagsThatCannotBeAllocatedAreReported)
{
    for (const Refuse what : {Refuse::Table, Refuse::Tags}) {
        SCOPED_TRACE(what == Refuse::Table ? "the table refused" : "the tags refused");
        auto engine = std::make_unique<TEngine>();
        engine->InitLineTables();
        refuse = what;
        EXPECT_FALSE(engine->CreateTable());
        EXPECT_EQ(engine->table, nullptr);
        EXPECT_EQ(engine->tags, nullptr);
        EXPECT_EQ(largeBlocksLive, 0) << "nothing is kept of a half-made table";
        refuse = Refuse::Nothing;
        EXPECT_TRUE(engine->CreateTable());
        EXPECT_NE(engine->table, nullptr);
        EXPECT_NE(engine->tags, nullptr);
        EXPECT_EQ(largeBlocksLive, 2);
        engine.reset();
        EXPECT_EQ(largeBlocksLive, 0);
    }
}

}  // namespace
