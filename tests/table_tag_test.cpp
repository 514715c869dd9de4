// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
//
// The tags beside the transposition table: one byte per slot, 0 exactly when the slot is empty,
// kept in step by stores, replacements, the search's updates in place and ClearTable.
#include <random>

#include "engine_fixture.h"

namespace {

class TableTagTest : public KeyedEngineTest {};

// The tag takes the high byte of hash32 and the side, with its top bit set: where both give 0 the
// position still does not look like an empty slot.
TEST_F(TableTagTest, APositionWhoseTagWouldBeZeroIsStoredAndFound)
{
    struct Case {
        std::uint32_t hash32;
        std::uint8_t side;
        std::uint8_t tag;
    };
    const Case cases[] = {
        {0x01000100, RED, 0x80},    {0x05000100, YELLOW, 0x80}, {0x00000100, RED, 0x81},
        {0x00000100, YELLOW, 0x85}, {0xFF000100, RED, 0xFE},    {0x04000100, RED, 0x85},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "hash32 " << c.hash32 << " side " << int(c.side));
        EXPECT_EQ(SlotTag(c.hash32, c.side), c.tag);
        engine->ClearTable();
        SetKeys(0x0010, c.hash32);
        StoreTable(*engine, 17, 2, 9, BOUND_LOWER, c.side);
        EXPECT_EQ(engine->tags[256], c.tag);
        const TTEntry *found = ProbeTable(*engine, c.side);
        ASSERT_EQ(found, &engine->table[256]);
        EXPECT_EQ(found->value, 17);
        EXPECT_EQ(ProbeTable(*engine, OtherColour(c.side)), nullptr);
        EXPECT_TRUE(engine->TableTagsMatch());
    }
}

TEST_F(TableTagTest, TableTagsMatchFindsATagOutOfStep)
{
    SetKeys(0x0010, 0x12000100);
    StoreTable(*engine, 5, 1, 7, BOUND_EXACT, RED);
    ASSERT_TRUE(engine->TableTagsMatch());

    ++engine->tags[256];
    EXPECT_FALSE(engine->TableTagsMatch()) << "a stored slot with another tag";
    RetagSlot(*engine, 256);
    EXPECT_TRUE(engine->TableTagsMatch());

    engine->tags[300] = 7;
    EXPECT_FALSE(engine->TableTagsMatch()) << "an empty slot with a tag";
    RetagSlot(*engine, 300);
    EXPECT_EQ(engine->tags[300], 0);
    EXPECT_TRUE(engine->TableTagsMatch());
}

// Many positions crowded into few slots: stores that take empty slots, replace other positions'
// entries and fail; then ClearTable.
TEST_F(TableTagTest, StoresAndReplacementsKeepTheTagsInStep)
{
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        // hash32 keeps its slot bits in a narrow range, so that runs overlap and slots are reused
        SetKeys(std::uint16_t(random() & 0x3F), std::uint32_t(random() & 0xFF00007F));
        StoreTable(*engine, std::int16_t(i), std::uint8_t(i % COLUMNS), std::int16_t(random() % 40),
                   std::uint8_t(BOUND_EXACT + random() % 3), random() % 2 ? RED : YELLOW);
    }
    EXPECT_GT(engine->ttFailed, 0) << "some stores found every slot taken";
    long used = 0;
    for (std::uint32_t slot = 0; slot < TABLE_SLOTS; ++slot)
        used += engine->table[slot].bound != BOUND_EMPTY;
    EXPECT_LT(used, engine->ttStored / 2) << "most stores replaced an entry";
    EXPECT_TRUE(engine->TableTagsMatch());

    engine->ClearTable();
    for (std::uint32_t slot = 0; slot < TABLE_SLOTS; ++slot)
        ASSERT_EQ(engine->tags[slot], 0) << "slot " << slot;
}

// A whole self-played game with the table kept from think to think: every store and every update
// in place of the searches leaves the tags matching their slots.
TEST_F(TableTagTest, ThinksKeepTheTagsInStep)
{
    engine->depthCap = 7;
    int thinks = 0;
    for (std::uint8_t side = RED; engine->CountStones() < CELLS && thinks < 12; side = OtherColour(side)) {
        engine->ThinkAndPlay(side);
        ++thinks;
        ASSERT_TRUE(engine->TableTagsMatch()) << "after think " << thinks;
        if (!engine->humanToMove)
            break;  // a win
    }
    EXPECT_GT(engine->ttStored + engine->ttHits, 0);
}

}  // namespace
