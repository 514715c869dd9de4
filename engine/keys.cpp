// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Position keys and the two fixed-seed generators they are drawn from.
#include "engine.h"
#include "reference.h"

namespace {

constexpr std::uint32_t KEY_SEED = 140392;
constexpr std::uint64_t LCG_MULTIPLIER = 0x15A00004E35;  // 346 * 2^32 + 20021
constexpr std::uint32_t KEY16_RANGE = 65535;             // 16-bit keys are 0..65534

constexpr int LAGGED_WORDS = 55;
constexpr int LAGGED_FIRST_J = 23;
constexpr int LAGGED_FIRST_K = 54;
// Five words a line, as they are counted.
// clang-format off
constexpr std::uint32_t laggedSeeds[LAGGED_WORDS] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92,
    0xBE979A5D, 0xDF6C3DC9, 0x16D3BA66, 0x552A6988, 0x11CF6569,
    0xBAEFFBDE, 0x2BC9E447, 0x89E99908, 0x2A3DD635, 0x33098F65,
    0x04859A77, 0x143FEB03, 0x3D8B2C25, 0xCA170413, 0xE24948BD,
    0x42009930, 0xF352AB34, 0x300749C4, 0x74EBA4AA, 0x7CCC3F01,
    0xD7FA3C09, 0x473D5B11, 0x03C862FF, 0x8F4E9826, 0x1CD4F344,
    0x869FA908, 0x937722A2, 0x90C92972, 0xBF015446, 0x0410244D,
    0xC93A6325, 0xF115971D, 0xF0B982A5, 0x2BDC144C, 0x170AC343,
    0x50ECED29, 0x84712F4F, 0x32A27179, 0xB8D9E325, 0x7022EEE5,
    0xF2045F42, 0xE62D23BE, 0x72CE6BC6, 0xF6BEBD04, 0x63CDBFDC,
    0xFC49418D, 0x9DAB8EA2, 0x9BC8B472, 0x3CD649DE, 0x8EAF6D15,
};
// clang-format on

// Process-wide, as the program has one engine: the lagged table is loaded on its first use only,
// so a second engine of the same process draws other 32-bit keys.
std::uint64_t lcgState;
struct {
    std::uint32_t words[LAGGED_WORDS];
    int j, k;
    bool loaded;
} lagged;

}  // namespace

void SeedLcgRandom(std::uint32_t seed) { lcgState = seed; }

std::int32_t LcgRandom()
{
    lcgState = lcgState * LCG_MULTIPLIER + 1;
    return std::int32_t((lcgState >> 32) & 0x7FFFFFFF);
}

bool LaggedRandomLoaded() { return lagged.loaded; }

std::uint32_t LaggedRandom()
{
    if (!lagged.loaded) {
        for (int i = 0; i < LAGGED_WORDS; ++i)
            lagged.words[i] = laggedSeeds[i];
        lagged.j = LAGGED_FIRST_J;
        lagged.k = LAGGED_FIRST_K;
        lagged.loaded = true;
    }
    const std::uint32_t result = lagged.words[lagged.k] += lagged.words[lagged.j];
    if (--lagged.j < 0)
        lagged.j = LAGGED_WORDS - 1;
    if (--lagged.k < 0)
        lagged.k = LAGGED_WORDS - 1;
    return result;
}

void TEngine::DrawKeys()
{
    SeedLcgRandom(KEY_SEED);
    for (int cell = 0; cell <= CELLS; ++cell) {
        for (const std::uint8_t colour : {RED, YELLOW}) {
            bool unique;
            do {
                key16[cell][colour] = std::uint16_t(LcgRandom() % KEY16_RANGE);
                const std::uint32_t low = LaggedRandom();
                key32[cell][colour] = low + LaggedRandom();
                // Either width equal to a key of an earlier real cell forces a redraw of both.
                unique = true;
                for (int earlier = 1; earlier < cell && unique; ++earlier)
                    for (const std::uint8_t other : {RED, YELLOW})
                        if (key16[earlier][other] == key16[cell][colour] ||
                            key32[earlier][other] == key32[cell][colour])
                            unique = false;
            } while (!unique);
        }
    }
}

void TEngine::RecomputeHash()
{
    hash16 = 0;
    hash32 = 0;
    for (int cell = 1; cell <= CELLS; ++cell) {
        const std::uint8_t colour = cells[cell];
        if (colour != EMPTY) {
            hash16 ^= key16[cell][colour];
            hash32 ^= key32[cell][colour];
        }
    }
    ttFailed = 0;
    ttHits = 0;
    ttStored = 0;
}
