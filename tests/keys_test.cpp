// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The two fixed-seed generators and the position keys drawn from them. The 32-bit keys depend
// on the process's first engine, so these tests build it themselves.
#include <set>

#include "engine_fixture.h"

namespace {

TEST(Keys, LinearCongruentialGeneratorFromItsSeed)
{
    SeedLcgRandom(140392);
    EXPECT_EQ(LcgRandom(), 48575632);
    EXPECT_EQ(LcgRandom(), 1592768552);
    EXPECT_EQ(LcgRandom(), 1124051995);
}

TEST(Keys, LinearCongruentialGeneratorKeepsBits32To62)
{
    // From the seed 0 the state becomes 1, whose high half is 0; then 0x15A00004E36.
    SeedLcgRandom(0);
    EXPECT_EQ(LcgRandom(), 0);
    EXPECT_EQ(LcgRandom(), 0x15A);
    // The seed goes into the low half: the state 0xFFFFFFFF steps to 0x4CDAFFFFB1CC.
    SeedLcgRandom(0xFFFFFFFFu);
    EXPECT_EQ(LcgRandom(), 19674);
    EXPECT_EQ(LcgRandom(), 386986254);
}

TEST(Keys, AdditiveGeneratorStartsFromTheSeedWords)
{
    REQUIRE_FRESH_RANDOM_SOURCES();
    // Word 54 + word 23, then word 53 + word 22, then word 52 + word 21.
    EXPECT_EQ(LaggedRandom(), 0x039B11BFu);
    EXPECT_EQ(LaggedRandom(), 0x6CDD93A2u);
    EXPECT_EQ(LaggedRandom(), 0x8F1B5FA6u);
}

// However an engine draws its keys, the tests' guard sees it: CreateTable alone, without the test
// fixture, as the allocation test does.
TEST(Keys, DrawingTheKeysMarksTheRandomSourcesUsed)
{
    auto engine = std::make_unique<TEngine>();
    engine->InitLineTables();
    ASSERT_TRUE(engine->CreateTable());
    EXPECT_TRUE(RandomSourcesUsed());
}

// Values worked out independently of the engine from the generators' definitions and the 55
// seed words.
TEST(Keys, FirstEngineDrawsTheFixedKeys)
{
    REQUIRE_FRESH_RANDOM_SOURCES();
    RecordingView view;
    auto engine = MakeEngine(&view);
    struct Case {
        int cell;
        std::uint8_t colour;
        std::uint16_t key16;
        std::uint32_t key32;
    };
    const Case cases[] = {
        {0, RED, 14197, 0x7078A561},     {0, YELLOW, 5912, 0x6EC78778}, {1, RED, 61210, 0x0C774E39},
        {1, YELLOW, 46069, 0xBB583FF2},  {2, RED, 3465, 0x0FC0ACDC},    {21, RED, 49555, 0xBE93865F},
        {42, YELLOW, 21266, 0x079D0031},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << " colour " << int(c.colour));
        EXPECT_EQ(engine->key16[c.cell][c.colour], c.key16);
        EXPECT_EQ(engine->key32[c.cell][c.colour], c.key32);
    }
}

// The 16-bit keys come from the reseeded generator, so any engine has them.
TEST(Keys, SixteenBitKeysAreBelow65535AndDistinctAcrossCells)
{
    RecordingView view;
    auto engine = MakeEngine(&view);
    EXPECT_EQ(engine->key16[0][RED], 14197);
    EXPECT_EQ(engine->key16[0][YELLOW], 5912);
    EXPECT_EQ(engine->key16[1][RED], 61210);
    std::set<std::uint16_t> seen16;
    std::set<std::uint32_t> seen32;
    for (int cell = 0; cell <= CELLS; ++cell)
        for (const std::uint8_t colour : {RED, YELLOW}) {
            EXPECT_LT(engine->key16[cell][colour], 65535) << "cell " << cell;
            if (cell >= 1) {
                seen16.insert(engine->key16[cell][colour]);
                seen32.insert(engine->key32[cell][colour]);
            }
        }
    // No two real cells share a key of either width (the two colours of one cell are not compared,
    // but none of them coincide either).
    EXPECT_EQ(seen16.size(), std::size_t(2 * CELLS));
    EXPECT_EQ(seen32.size(), std::size_t(2 * CELLS));
}

TEST(Keys, RecomputeHashFollowsTheBoardAndZeroesTheCounters)
{
    RecordingView view;
    auto engine = MakeEngine(&view);
    engine->ttFailed = 5;
    engine->ttStored = 6;
    engine->ttHits = 7;
    engine->RecomputeHash();
    EXPECT_EQ(engine->hash16, 0);
    EXPECT_EQ(engine->hash32, 0u);
    EXPECT_EQ(engine->ttFailed, 0);
    EXPECT_EQ(engine->ttStored, 0);
    EXPECT_EQ(engine->ttHits, 0);

    PlayMoves(*engine, "4453");  // red in cells 4 and 5, yellow in 11 and 3
    EXPECT_EQ(engine->hash16, 0) << "setting up a position leaves the keys alone";
    engine->RecomputeHash();
    EXPECT_EQ(engine->hash16,
              engine->key16[4][RED] ^ engine->key16[11][YELLOW] ^ engine->key16[5][RED] ^ engine->key16[3][YELLOW]);
    EXPECT_EQ(engine->hash32,
              engine->key32[4][RED] ^ engine->key32[11][YELLOW] ^ engine->key32[5][RED] ^ engine->key32[3][YELLOW]);
}

}  // namespace
