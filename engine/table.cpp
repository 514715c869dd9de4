// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The transposition table: eight slots per position, found from both keys.
#include "engine.h"

#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

// The table starts on a 2 MiB boundary and fills whole 2 MiB blocks, so that the system can back
// it with huge pages: lookups land all over it, and fewer pages miss fewer address translations.
constexpr std::size_t TABLE_ALIGNMENT = std::size_t(2) << 20;
constexpr std::size_t TABLE_BYTES =
    (sizeof(TTEntry) * TABLE_SLOTS + TABLE_ALIGNMENT - 1) / TABLE_ALIGNMENT * TABLE_ALIGNMENT;

}  // namespace

void TableRelease::operator()(TTEntry *slots) const
{
    ::operator delete[](slots, std::align_val_t{TABLE_ALIGNMENT});
}

bool TEngine::CreateTable()
{
    void *memory = ::operator new[](TABLE_BYTES, std::align_val_t{TABLE_ALIGNMENT}, std::nothrow);
    if (memory == nullptr)
        return false;
#ifdef MADV_HUGEPAGE
    madvise(memory, TABLE_BYTES, MADV_HUGEPAGE);  // only a hint: the table works the same without
#endif
    table.reset(static_cast<TTEntry *>(memory));
    DrawKeys();
    return true;
}

void TEngine::ClearTable()
{
    std::memset(static_cast<void *>(table.get()), 0, sizeof(TTEntry) * TABLE_SLOTS);
}

// Slot 0 comes from hash32 alone, slots 1 to 7 lie next to each other from (hash16 + hash32).
namespace {

inline std::uint32_t FirstSlot(std::uint32_t hash32) { return hash32 & SLOT_MASK; }
inline std::uint32_t RunStart(std::uint16_t hash16, std::uint32_t hash32)
{
    return (std::uint32_t(hash16) + hash32) & SLOT_MASK;
}

// The first of the position's eight slots that `accepts` takes, or none.
template <typename Accepts>
inline TTEntry *FindSlot(TTEntry *table, std::uint16_t hash16, std::uint32_t hash32, Accepts accepts)
{
    TTEntry *slot = &table[FirstSlot(hash32)];
    if (accepts(*slot))
        return slot;
    slot = &table[RunStart(hash16, hash32)];
    for (const TTEntry *end = slot + (SLOTS_PER_PROBE - 1); slot != end; ++slot)
        if (accepts(*slot))
            return slot;
    return nullptr;
}

}  // namespace

std::uint32_t TEngine::TableSlot(int index) const
{
    return index == 0 ? FirstSlot(hash32) : RunStart(hash16, hash32) + std::uint32_t(index - 1);
}

void TEngine::PrefetchSlots(std::uint16_t positionHash16, std::uint32_t positionHash32) const
{
    __builtin_prefetch(&table[FirstSlot(positionHash32)]);
    __builtin_prefetch(&table[RunStart(positionHash16, positionHash32)]);
}

TTEntry *TEngine::ProbeTable(std::uint8_t side)
{
    const auto holds = [&](const TTEntry &slot) { return slot.Holds(hash16, hash32, side); };
    TTEntry *slot = FindSlot(table.get(), hash16, hash32, holds);
    if (slot)
        ++ttHits;
    return slot;
}

// Takes the first slot that is empty, or holds a shorter result, or an equally long one that is
// only a bound; which position the slot holds does not matter.
void TEngine::StoreTable(std::int16_t value, std::uint8_t bestColumn, std::int16_t horizon, std::uint8_t bound,
                         std::uint8_t side)
{
    const auto replaceable = [&](const TTEntry &slot) {
        return slot.bound == BOUND_EMPTY ||
               10 * (int(horizon) - int(slot.horizon)) + (slot.bound != BOUND_EXACT ? 1 : 0) > 0;
    };
    TTEntry *slot = FindSlot(table.get(), hash16, hash32, replaceable);
    if (!slot) {
        ++ttFailed;
        return;
    }
    slot->check16 = hash16;
    slot->check32 = hash32;
    slot->horizon = horizon;
    slot->value = value;
    slot->bound = bound;
    slot->bestColumn = bestColumn;
    slot->sideToMove = side;
    ++ttStored;
}
