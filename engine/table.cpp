// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The transposition table: eight slots per position, found from both keys, and a tag per slot
// so that a lookup reads no slot of another position unless their tags happen to agree.
#include "engine.h"
#include "reference.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

// The table starts on a 2 MiB boundary and fills whole 2 MiB blocks, so that the system can back
// it with huge pages: lookups land all over it, and fewer pages miss fewer address translations.
constexpr std::size_t TABLE_ALIGNMENT = std::size_t(2) << 20;
constexpr std::size_t TABLE_BYTES =
    (sizeof(TTEntry) * TABLE_SLOTS + TABLE_ALIGNMENT - 1) / TABLE_ALIGNMENT * TABLE_ALIGNMENT;
constexpr std::size_t CACHE_LINE = 64;
constexpr std::size_t TAG_BYTES = (TABLE_SLOTS + CACHE_LINE - 1) / CACHE_LINE * CACHE_LINE;

// The run of seven slots is read as one 8-byte word of tags, whose last byte is not in the run.
constexpr int RUN_SLOTS = SLOTS_PER_PROBE - 1;
static_assert(SLOT_MASK + RUN_SLOTS + 1 <= TABLE_SLOTS, "the word of a run's tags stays in the array");
static_assert(std::endian::native == std::endian::little, "byte k of a tag word is slot run + k");

}  // namespace

void TableRelease::operator()(TTEntry *slots) const { ::operator delete[](slots, std::align_val_t{TABLE_ALIGNMENT}); }

void TableRelease::operator()(std::uint8_t *tagBytes) const
{
    ::operator delete[](tagBytes, std::align_val_t{CACHE_LINE});
}

bool TEngine::CreateTable()
{
    table.reset();
    tags.reset();
    tableCleared = 0;
    void *memory = ::operator new[](TABLE_BYTES, std::align_val_t{TABLE_ALIGNMENT}, std::nothrow);
    if (memory == nullptr)
        return false;
    table.reset(static_cast<TTEntry *>(memory));
    void *tagMemory = ::operator new[](TAG_BYTES, std::align_val_t{CACHE_LINE}, std::nothrow);
    if (tagMemory == nullptr) {
        table.reset();  // both or neither
        return false;
    }
    tags.reset(static_cast<std::uint8_t *>(tagMemory));
#ifdef MADV_HUGEPAGE
    madvise(memory, TABLE_BYTES, MADV_HUGEPAGE);  // only a hint: the table works the same without
#endif
    DrawKeys();
    return true;
}

void TEngine::ClearTable()
{
    std::memset(static_cast<void *>(table.get()), 0, sizeof(TTEntry) * TABLE_SLOTS);
    std::memset(tags.get(), 0, TABLE_SLOTS);
    tableCleared = 1;
}

bool TEngine::TableTagsMatch() const
{
    for (std::uint32_t slot = 0; slot < TABLE_SLOTS; ++slot) {
        const TTEntry &entry = table[slot];
        const std::uint8_t expected =
            entry.bound == BOUND_EMPTY ? std::uint8_t(0) : SlotTag(entry.check32, entry.sideToMove);
        if (tags[slot] != expected)
            return false;
    }
    return true;
}

// Slot 0 comes from hash32 alone, slots 1 to 7 lie next to each other from (hash16 + hash32).
namespace {

inline std::uint32_t FirstSlot(std::uint32_t hash32) { return hash32 & SLOT_MASK; }
inline std::uint32_t RunStart(std::uint64_t keys)
{
    // The low half of the keys is hash16 alone, so it is added as it stands.
    return (std::uint32_t(keys) + Hash32Of(keys)) & SLOT_MASK;
}

// The run's slots whose tag is `tag`, as the low bit of byte k for slot run + k: the eight bytes
// compared at once, as a vector where the machine has them.
using TagWord = std::uint8_t __attribute__((vector_size(8)));
inline std::uint64_t RunMatches(const std::uint8_t *runTags, std::uint8_t tag)
{
    constexpr std::uint64_t RUN_LOW_BITS = 0x0001010101010101;
    constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101;
    TagWord word;
    std::memcpy(&word, runTags, sizeof word);
    // The tag in every byte by a multiplication: fewer steps here than the vector's own broadcast.
    const std::uint64_t spread = std::uint64_t(tag) * EVERY_BYTE;
    TagWord tagInEveryByte;
    std::memcpy(&tagInEveryByte, &spread, sizeof tagInEveryByte);
    const auto same = word == tagInEveryByte;  // all ones in each byte that equals tag
    std::uint64_t bits;
    std::memcpy(&bits, &same, sizeof bits);
    return bits & RUN_LOW_BITS;
}

constexpr int BITS_PER_BYTE = 8;

}  // namespace

std::uint32_t TableSlot(const TEngine &engine, int index)
{
    const std::uint64_t keys = PositionKeys(engine.hash16, engine.hash32);
    return index == 0 ? FirstSlot(engine.hash32) : RunStart(keys) + std::uint32_t(index - 1);
}

// The first slot's tag as well as the run's: a lookup reads it before anything else.
void TEngine::PrefetchSlots(std::uint64_t keys) const
{
    const std::uint32_t first = FirstSlot(Hash32Of(keys));
    const std::uint32_t run = RunStart(keys);
    __builtin_prefetch(&tags[first]);
    __builtin_prefetch(&tags[run]);
    __builtin_prefetch(&table[first]);
    __builtin_prefetch(&table[run]);
}

TTEntry *ProbeTable(TEngine &engine, std::uint8_t side)
{
    return engine.ProbeTable(PositionKeys(engine.hash16, engine.hash32), side);
}

// A slot whose tag matches holds a stored position (an empty slot's tag is 0) and, once its
// check word equals the keys, one of `side`: the tag is made from hash32 and the side together.
// So the word is all that is left to compare.
TTEntry *TEngine::ProbeTable(std::uint64_t keys, std::uint8_t side)
{
    const std::uint32_t positionHash32 = Hash32Of(keys);
    const std::uint8_t tag = SlotTag(positionHash32, side);
    TTEntry *const slots = table.get();
    const std::uint32_t first = FirstSlot(positionHash32);
    if (tags[first] == tag && slots[first].CheckWord() == keys) {
        assert(slots[first].Holds(keys, side));
        ++ttHits;
        return &slots[first];
    }
    const std::uint32_t run = RunStart(keys);
    for (std::uint64_t matches = RunMatches(&tags[run], tag); matches != 0; matches &= matches - 1) {
        TTEntry *const slot = &slots[run + std::uint32_t(std::countr_zero(matches) / BITS_PER_BYTE)];
        if (slot->CheckWord() == keys) {
            assert(slot->Holds(keys, side));
            ++ttHits;
            return slot;
        }
    }
    return nullptr;
}

void StoreTable(TEngine &engine, std::int16_t value, std::uint8_t bestColumn, std::int16_t horizon, std::uint8_t bound,
                std::uint8_t side)
{
    engine.StoreTable(PositionKeys(engine.hash16, engine.hash32), value, bestColumn, horizon, bound, side);
}

// Takes the first slot that is empty, or holds a shorter result, or an equally long one that is
// only a bound; which position the slot holds does not matter.
void TEngine::StoreTable(std::uint64_t keys, std::int16_t value, std::uint8_t bestColumn, std::int16_t horizon,
                         std::uint8_t bound, std::uint8_t side)
{
    const std::uint32_t positionHash32 = Hash32Of(keys);
    const auto takes = [&](std::uint32_t slot) {
        if (tags[slot] == 0)
            return true;  // empty: its bytes need not be read
        const TTEntry &entry = table[slot];
        return 10 * (int(horizon) - int(entry.horizon)) + (entry.bound != BOUND_EXACT ? 1 : 0) > 0;
    };
    std::uint32_t slot = FirstSlot(positionHash32);
    if (!takes(slot)) {
        const std::uint32_t run = RunStart(keys);
        slot = run;
        while (slot != run + RUN_SLOTS && !takes(slot))
            ++slot;
        if (slot == run + RUN_SLOTS) {
            ++ttFailed;
            return;
        }
    }
    TTEntry &entry = table[slot];
    entry.SetCheckWord(keys);
    entry.horizon = horizon;
    entry.value = value;
    entry.bound = bound;
    entry.bestColumn = bestColumn;
    entry.sideToMove = side;
    tags[slot] = SlotTag(positionHash32, side);
    ++ttStored;
}
