// The transposition table: eight slots per position, found from both keys.
#include "engine.h"

#include <cstring>
#include <new>

bool TEngine::CreateTable()
{
    table.reset(new (std::nothrow) TTEntry[TABLE_SLOTS]);
    if (!table)
        return false;
    DrawKeys();
    return true;
}

void TEngine::ClearTable()
{
    std::memset(static_cast<void *>(table.get()), 0, sizeof(TTEntry) * TABLE_SLOTS);
}

// Slot 0 comes from hash32 alone, slots 1 to 7 lie next to each other from (hash16 + hash32).
std::uint32_t TEngine::TableSlot(int index) const
{
    if (index == 0)
        return hash32 & SLOT_MASK;
    return ((std::uint32_t(hash16) + hash32) & SLOT_MASK) + std::uint32_t(index - 1);
}

TTEntry *TEngine::ProbeTable(std::uint8_t side)
{
    for (int i = 0; i < SLOTS_PER_PROBE; ++i) {
        TTEntry &slot = table[TableSlot(i)];
        if (slot.check16 == hash16 && slot.check32 == hash32 && slot.bound != BOUND_EMPTY &&
            slot.sideToMove == side) {
            ++ttHits;
            return &slot;
        }
    }
    return nullptr;
}

// Takes the first slot that is empty, or holds a shorter result, or an equally long one that is
// only a bound; which position the slot holds does not matter.
void TEngine::StoreTable(std::int16_t value, std::uint8_t bestColumn, std::int16_t horizon, std::uint8_t bound,
                         std::uint8_t side)
{
    for (int i = 0; i < SLOTS_PER_PROBE; ++i) {
        TTEntry &slot = table[TableSlot(i)];
        const int gain = 10 * (horizon - slot.horizon) + (slot.bound != BOUND_EXACT ? 1 : 0);
        if (slot.bound == BOUND_EMPTY || gain > 0) {
            slot.check16 = hash16;
            slot.check32 = hash32;
            slot.horizon = horizon;
            slot.value = value;
            slot.bound = bound;
            slot.bestColumn = bestColumn;
            slot.sideToMove = side;
            ++ttStored;
            return;
        }
    }
    ++ttFailed;
}
