// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The transposition table: the eight slots of a position, the replacement rule and the counters.
// Positions are given here by their two keys alone.
#include <algorithm>
#include <cstring>
#include <random>

#include "engine_fixture.h"

namespace {

class TableTest : public KeyedEngineTest {
protected:
    // The numbers of the slots that are not empty, in increasing order.
    std::vector<std::uint32_t> UsedSlots() const
    {
        std::vector<std::uint32_t> used;
        for (std::uint32_t slot = 0; slot < TABLE_SLOTS; ++slot)
            if (engine->table[slot].bound != BOUND_EMPTY)
                used.push_back(slot);
        return used;
    }

    // Stores the current position again and again, each time exact with the same horizon, so that
    // each store passes by the slots taken before it; gives the slot each store took, or -1.
    std::vector<long> FillSequence(int stores)
    {
        std::vector<long> taken;
        std::vector<std::uint32_t> before = UsedSlots();
        for (int i = 0; i < stores; ++i) {
            StoreTable(*engine, std::int16_t(i), 3, 10, BOUND_EXACT, RED);
            const std::vector<std::uint32_t> after = UsedSlots();
            long slot = -1;
            for (const std::uint32_t s : after)
                if (std::find(before.begin(), before.end(), s) == before.end())
                    slot = s;
            taken.push_back(slot);
            before = after;
        }
        return taken;
    }
};

TEST_F(TableTest, ACreatedTableIsEmptyAfterNewGame)
{
    ASSERT_NE(engine->table, nullptr);
    for (const std::uint8_t side : {RED, YELLOW}) {
        SetKeys(0, 0);  // an all-zero slot must not pass for the position with both keys 0
        EXPECT_EQ(ProbeTable(*engine, side), nullptr);
        SetKeys(0x1234, 0x89ABCDEF);
        EXPECT_EQ(ProbeTable(*engine, side), nullptr);
    }
    EXPECT_EQ(engine->ttHits, 0);
    EXPECT_TRUE(UsedSlots().empty());
}

TEST_F(TableTest, SlotSequenceOfAPosition)
{
    struct Case {
        std::uint16_t hash16;
        std::uint32_t hash32;
        std::vector<long> slots;  // taken by eight stores in turn; -1 a failed store
    };
    const Case cases[] = {
        {0x0010, 0x00000100, {256, 272, 273, 274, 275, 276, 277, 278}},
        // bit 3 and the bits from 19 up are masked off; hash16 + hash32 wraps to 0
        {0x0001, 0xFFFFFFFF, {524279, 0, 1, 2, 3, 4, 5, 6}},
        {0xFFFF, 0x0000000A, {2, 65537, 65538, 65539, 65540, 65541, 65542, 65543}},
        // hash16 0: the first two slots are the same one, the eighth store finds no room; the
        // highest slot ever used is 524285
        {0x0000, 0xFFFFFFFF, {524279, 524280, 524281, 524282, 524283, 524284, 524285, -1}},
        {0x0000, 0x00000000, {0, 1, 2, 3, 4, 5, 6, -1}},
        // the first slot lies just after the run
        {0x0001, 0x00000107, {263, 256, 257, 258, 259, 260, 261, 262}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "hash16 " << c.hash16 << " hash32 " << c.hash32);
        engine->ClearTable();
        SetKeys(c.hash16, c.hash32);
        engine->ttStored = engine->ttFailed = 0;
        EXPECT_EQ(FillSequence(8), c.slots);
        const long failed = std::count(c.slots.begin(), c.slots.end(), -1L);
        EXPECT_EQ(engine->ttStored, 8 - failed);
        EXPECT_EQ(engine->ttFailed, failed);
    }
}

TEST_F(TableTest, SlotsStayBelow524286AndAvoid14And15Modulo16)
{
    std::mt19937 random(7);
    for (int i = 0; i < 12; ++i) {
        engine->ClearTable();
        SetKeys(std::uint16_t(random()), std::uint32_t(random()));
        FillSequence(8);
        for (const std::uint32_t slot : UsedSlots()) {
            EXPECT_LE(slot, 524285u);
            EXPECT_NE(slot % 16, 14u);
            EXPECT_NE(slot % 16, 15u);
        }
    }
}

// Position A sits in slot 256; position B shares its hash32, so slot 256 is B's first slot too,
// and B's next slot is (hash16 + hash32) & 0x7FFF7 = 256 + 0x20 = 288.
TEST_F(TableTest, ReplacementLooksAtHorizonAndBoundOnly)
{
    struct Case {
        std::int16_t storedHorizon;
        std::uint8_t storedBound;
        std::int16_t newHorizon;
        bool replaces;
    };
    const Case cases[] = {
        {10, BOUND_EXACT, 10, false},
        {10, BOUND_UPPER, 10, true},
        {10, BOUND_LOWER, 10, true},
        {10, BOUND_EXACT, 9, false},
        {10, BOUND_UPPER, 9, false},
        {10, BOUND_LOWER, 9, false},
        {10, BOUND_EXACT, 11, true},
        {10, BOUND_LOWER, 11, true},
        // 10 x the difference needs more than 16 bits
        {30000, BOUND_UPPER, -30000, false},
        {-30000, BOUND_EXACT, 30000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "stored horizon " << c.storedHorizon << " bound " << int(c.storedBound)
                                        << ", new horizon " << c.newHorizon);
        engine->ClearTable();
        engine->ttStored = 0;
        SetKeys(0x0011, 0x100);
        StoreTable(*engine, 111, 1, c.storedHorizon, c.storedBound, RED);
        SetKeys(0x0020, 0x100);
        StoreTable(*engine, 222, 2, c.newHorizon, BOUND_EXACT, YELLOW);

        const TTEntry &first = engine->table[256];
        const TTEntry &next = engine->table[288];
        if (c.replaces) {
            EXPECT_EQ(first.check16, 0x0020);
            EXPECT_EQ(first.check32, 0x100u);
            EXPECT_EQ(first.value, 222);
            EXPECT_EQ(first.bestColumn, 2);
            EXPECT_EQ(first.horizon, c.newHorizon);
            EXPECT_EQ(first.bound, BOUND_EXACT);
            EXPECT_EQ(first.sideToMove, YELLOW);
            EXPECT_EQ(next.bound, BOUND_EMPTY);
        } else {
            EXPECT_EQ(first.check16, 0x0011);
            EXPECT_EQ(first.value, 111);
            EXPECT_EQ(next.check16, 0x0020);
            EXPECT_EQ(next.value, 222);
        }
        EXPECT_EQ(engine->ttStored, 2);
    }
}

TEST_F(TableTest, ASecondEntryOfAPositionIsFoundAfterTheFirst)
{
    SetKeys(0x0010, 0x100);
    StoreTable(*engine, 1, 3, 10, BOUND_EXACT, RED);
    StoreTable(*engine, 2, 4, 10, BOUND_EXACT, RED);
    EXPECT_EQ(engine->table[272].value, 2) << "the second entry goes into the next slot";

    const TTEntry *found = ProbeTable(*engine, RED);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &engine->table[256]);
    EXPECT_EQ(found->value, 1);
    EXPECT_EQ(engine->ttHits, 1);
}

TEST_F(TableTest, AFullSequenceDropsTheStore)
{
    SetKeys(0x0010, 0x100);
    for (int i = 0; i < 8; ++i)
        StoreTable(*engine, std::int16_t(i), 3, 20, BOUND_EXACT, RED);
    ASSERT_EQ(engine->ttStored, 8);
    std::vector<TTEntry> before(engine->table.get(), engine->table.get() + TABLE_SLOTS);

    SetKeys(0x0010, 0x100);
    StoreTable(*engine, 99, 5, 15, BOUND_LOWER, YELLOW);
    EXPECT_EQ(engine->ttFailed, 1);
    EXPECT_EQ(engine->ttStored, 8);
    EXPECT_EQ(std::memcmp(before.data(), engine->table.get(), sizeof(TTEntry) * TABLE_SLOTS), 0);
}

TEST_F(TableTest, ProbeMatchesBothKeysAndTheSideToMove)
{
    SetKeys(0x0010, 0x100);
    StoreTable(*engine, 7, 3, 10, BOUND_EXACT, RED);

    EXPECT_EQ(ProbeTable(*engine, YELLOW), nullptr) << "the other side to move";
    SetKeys(0x0011, 0x100);
    EXPECT_EQ(ProbeTable(*engine, RED), nullptr) << "another hash16";
    SetKeys(0x0010, 0x80100);
    EXPECT_EQ(ProbeTable(*engine, RED), nullptr) << "another hash32 with the same first slot";
    EXPECT_EQ(engine->ttHits, 0) << "a miss counts nothing";

    // The same position with the other side to move gets an entry of its own further on.
    SetKeys(0x0010, 0x100);
    StoreTable(*engine, 8, 4, 10, BOUND_EXACT, YELLOW);
    const TTEntry *red = ProbeTable(*engine, RED);
    const TTEntry *yellow = ProbeTable(*engine, YELLOW);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(red->value, 7);
    EXPECT_EQ(yellow->value, 8);
    EXPECT_EQ(yellow, &engine->table[272]);
    EXPECT_EQ(engine->ttHits, 2);
}

TEST_F(TableTest, ProbeWalksPastEmptySlots)
{
    SetKeys(0x0010, 0x100);
    TTEntry &last = engine->table[278];  // the eighth slot, the seven before it empty
    last.check16 = 0x0010;
    last.check32 = 0x100;
    last.horizon = 12;
    last.value = -40;
    last.bound = BOUND_UPPER;
    last.bestColumn = 6;
    last.sideToMove = YELLOW;
    RetagSlot(*engine, 278);
    const TTEntry *found = ProbeTable(*engine, YELLOW);
    EXPECT_EQ(found, &last);
    EXPECT_EQ(engine->ttHits, 1);

    last.bound = BOUND_EMPTY;  // keys that match in an empty slot are no entry
    RetagSlot(*engine, 278);
    EXPECT_EQ(ProbeTable(*engine, YELLOW), nullptr);
}

TEST_F(TableTest, ClearTableEmptiesEverySlot)
{
    std::mt19937 random(3);
    for (int i = 0; i < 100; ++i) {
        SetKeys(std::uint16_t(random()), std::uint32_t(random()));
        StoreTable(*engine, 1, 1, 5, BOUND_LOWER, RED);
    }
    ASSERT_FALSE(UsedSlots().empty());
    engine->ClearTable();
    for (std::uint32_t slot = 0; slot < TABLE_SLOTS; ++slot) {
        const TTEntry &entry = engine->table[slot];
        ASSERT_TRUE(entry.check16 == 0 && entry.check32 == 0 && entry.horizon == 0 && entry.value == 0 &&
                    entry.bound == 0 && entry.bestColumn == 0 && entry.sideToMove == 0)
            << "slot " << slot;
    }
}

}  // namespace

// A search's value into a slot and back. A win or a loss keeps the game ply of its winning stone,
// so that it reads back the same at any ply of the think that stored it and two plies nearer in
// the next think of the same side; any other value keeps the game ply its search reached.
TEST(TableValueTest, ValuesGoIntoASlotAndComeBack)
{
    struct Case {
        int value, ply, depth, moveNumber;
        std::int16_t storedValue, storedHorizon;
    };
    const Case cases[] = {
        {WIN_VALUE - 1, 1, 1, 1, WIN_VALUE, 2},  // the root's stone wins
        {WIN_VALUE - 5, 3, 4, 1, WIN_VALUE, 6},  // a win found at ply 3, its stone at ply 5
        {-(WIN_VALUE - 6), 4, 9, 10, -WIN_VALUE, 16},
        {WIN_VALUE - 20, 20, 1, 30, WIN_VALUE, 50},
        // The smallest win and loss, and the largest plain values next to them.
        {WIN_THRESHOLD, 2, 3, 5, WIN_VALUE, std::int16_t(5 + WIN_VALUE - WIN_THRESHOLD)},
        {-WIN_THRESHOLD, 2, 3, 5, -WIN_VALUE, std::int16_t(5 + WIN_VALUE - WIN_THRESHOLD)},
        {WIN_THRESHOLD - 1, 2, 3, 5, WIN_THRESHOLD - 1, 10},
        {-(WIN_THRESHOLD - 1), 2, 3, 5, -(WIN_THRESHOLD - 1), 10},
        {0, 7, 5, 12, 0, 24},
        {148, 2, 13, 0, 148, 15},
        {-35, 20, 1, 20, -35, 41},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " at ply " << c.ply << ", depth " << c.depth
                                        << ", move " << c.moveNumber);
        const TableValue stored = ValueToTable(c.value, c.ply, c.depth, c.moveNumber);
        EXPECT_EQ(stored.value, c.storedValue);
        EXPECT_EQ(stored.horizon, c.storedHorizon);
        EXPECT_EQ(ValueFromTable(stored.value, stored.horizon, c.moveNumber), c.value);
        const bool winOrLoss = c.value >= WIN_THRESHOLD || c.value <= -WIN_THRESHOLD;
        EXPECT_EQ(IsStoredWinOrLoss(stored.value), winOrLoss);
        if (winOrLoss) {
            const int nearer = c.value > 0 ? c.value + 2 : c.value - 2;
            EXPECT_EQ(ValueFromTable(stored.value, stored.horizon, c.moveNumber + 2), nearer) << "the next think";
            EXPECT_TRUE(TableValueReaches(stored.value, stored.horizon, c.moveNumber + MAX_PLY + MAX_ITERATION));
        } else {
            // A search as deep as the stored one is served; one ply deeper is not.
            const int reach = c.moveNumber + c.ply + c.depth;
            EXPECT_TRUE(TableValueReaches(stored.value, stored.horizon, reach));
            EXPECT_TRUE(TableValueReaches(stored.value, stored.horizon, reach - 1));
            EXPECT_FALSE(TableValueReaches(stored.value, stored.horizon, reach + 1));
        }
    }
}
