/*
 * Pins SeededRandom's output exactly: from fixed seeds, its raw 64-bit draws, bounded ints,
 * doubles, bools and shuffles are checked against fixed sequences, alongside range coverage and
 * rejection of bad bounds. The later tests check the test doubles from scripted_random.h.
 * ScriptedRandom returns queued values and records every call, and it reports a nonfatal test
 * failure when a call's kind or bound differs from the script or the script has run out.
 * RecordingRandom forwards each draw to an inner generator and records the same call names.
 */
#include "app/core/domain/seeded_random.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QList>

#include <cstdint>
#include <stdexcept>
#include <vector>

// The golden values below were computed by an independent implementation of SplitMix64 + xoshiro256**.
// They must never change: duel streams and puzzle levels are rebuilt from seeds.

TEST(SeededRandomTest, RawOutputsMatchGoldenSequences)
{
    // Each seed is paired with the raw outputs it must produce, in draw order.
    struct Case {
        std::int64_t seed;
        std::vector<std::uint64_t> outputs;
    };
    const std::vector<Case> cases = {
        {0, {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL}},
        {42, {0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL, 0xae17533239e499a1ULL, 0xecb8ad4703b360a1ULL}},
        {-1, {0x8f5520d52a7ead08ULL, 0xc476a018caa1802dULL, 0x81de31c0d260469eULL, 0xbf658d7e065f3c2fULL}},
        {1234567890123, {0xfc9c858e20f0d2b9ULL, 0x15d64b07c86012b7ULL, 0xefd2bbb6cade0aeaULL, 0xd50b75eec1bbc96dULL}},
    };
    for (const auto &c : cases) {
        // A fresh generator per case, so index k is the k-th draw after seeding.
        SeededRandom random(c.seed);
        for (std::size_t k = 0; k < c.outputs.size(); ++k)
            EXPECT_EQ(random.nextUint64(), c.outputs[k]) << "seed " << c.seed << " output " << k;
    }
}

TEST(SeededRandomTest, NegativeSeedIsItsTwosComplement)
{
    SeededRandom negative(-1);
    // In C++20 this cast wraps to -1, so both generators are seeded with the same 64-bit pattern
    // and must give identical streams.
    SeededRandom unsignedMax(static_cast<std::int64_t>(UINT64_MAX));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(negative.nextUint64(), unsignedMax.nextUint64());
}

TEST(SeededRandomTest, DerivedDrawsMatchGoldenSequences)
{
    {
        // All bounds share one generator, so each expected value depends on every draw before it;
        // reordering the bounds changes the results.
        SeededRandom random(42);
        // Bound 1 can only yield 0, and 2^32 is the largest bound accepted (see the range test
        // below).
        const std::vector<std::int64_t> bounds = {1, 2, 3, 6, 10, 11, 13, 100, 1000000, std::int64_t{1} << 32};
        const std::vector<std::int64_t> expected = {0, 0, 2, 5, 9, 8, 9, 85, 761374, 2505466207};
        for (std::size_t k = 0; k < bounds.size(); ++k)
            EXPECT_EQ(random.nextInt(bounds[k]), expected[k]) << "bound " << bounds[k];
    }
    {
        SeededRandom random(42);
        // EXPECT_EQ on doubles demands exact equality, so these literals must round-trip to the
        // very same double.
        for (double expected : {0.08386297105988216, 0.3789802506626686, 0.6800434110281394, 0.9246929453253876})
            EXPECT_EQ(random.nextDouble(), expected);
    }
    {
        SeededRandom random(42);
        const std::vector<bool> expected = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1};
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_EQ(random.nextBool(), expected[k]) << "draw " << k;
    }
}

TEST(SeededRandomTest, RejectedSamplesDrawAgain)
{
    // A bound of 3 * 2^30 rejects a quarter of all outputs, so this run must redraw; 12 results take 15 outputs.
    SeededRandom random(7);
    // Every value lies below 3 * 2^30 = 3221225472.
    const std::vector<std::int64_t> expected = {2256714809, 897920560,  2704629366, 3160336982,
                                                2811401642, 195696145,  336411224,  1300429744,
                                                1743867097, 3024619903, 2837418910, 1454124483};
    for (auto value : expected)
        EXPECT_EQ(random.nextInt(std::int64_t{3} << 30), value);
    // The replay skips exactly 15 raw outputs; if the twelve bounded draws had used any other
    // count, the next outputs would differ.
    SeededRandom replay(7);
    for (int k = 0; k < 15; ++k)
        replay.nextUint64();
    EXPECT_EQ(random.nextUint64(), replay.nextUint64());
}

TEST(SeededRandomTest, ShuffleMatchesGoldenOrder)
{
    SeededRandom random(-5);
    QList<int> list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    random.shuffle(list);
    // This order depends on how shuffle turns each draw into a swap, not only on the seed.
    EXPECT_EQ(list, (QList<int>{6, 8, 1, 3, 7, 9, 0, 5, 2, 4}));
}

TEST(SeededRandomTest, BoundOutsideRangeIsAProgrammingError)
{
    SeededRandom random(1);
    // Zero, a negative bound and one past 2^32 must each throw std::invalid_argument; any other
    // exception type escapes the catch and fails the test.
    for (std::int64_t bound : {std::int64_t{0}, std::int64_t{-3}, (std::int64_t{1} << 32) + 1}) {
        try {
            random.nextInt(bound);
            ADD_FAILURE() << "bound " << bound << " accepted";
        } catch (const std::invalid_argument &error) {
            // A substring search, so the message may carry extra text around this phrase.
            EXPECT_NE(std::string(error.what()).find("SeededRandom: nextInt bound must lie in 1..2^32"),
                      std::string::npos);
        }
    }
}

TEST(SeededRandomTest, ValuesStayInRangeAndCoverIt)
{
    SeededRandom random(99);
    std::vector<int> seen(6, 0);
    // About 1000 hits per face are expected from 6000 draws; each face must get more than 850. The
    // interleaved nextDouble calls also shift which raw outputs nextInt sees.
    for (int k = 0; k < 6000; ++k) {
        const auto v = random.nextInt(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++seen[static_cast<std::size_t>(v)];
        const double d = random.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    for (int count : seen)
        EXPECT_GT(count, 850);
}

TEST(ScriptedRandomTest, ReturnsQueuedValuesAndRecordsCalls)
{
    ScriptedRandom random;
    // Each builder call queues one expected draw; i takes the bound the caller must pass and the
    // value to return.
    random.i(4, 3).d(0.25).b(true).i(3, 0).i(2, 0);
    EXPECT_EQ(random.nextInt(4), 3);
    EXPECT_EQ(random.nextDouble(), 0.25);
    EXPECT_TRUE(random.nextBool());
    QList<char> list = {'a', 'b', 'c'};
    random.shuffle(list); // k = 3 swaps 2 and 0, then k = 2 swaps 1 and 0
    EXPECT_EQ(list, (QList<char>{'b', 'c', 'a'}));
    // The shuffle used up the last two queued ints, so nothing is left.
    EXPECT_EQ(random.remaining(), 0);
    // Calls are recorded in order, and int calls carry their bound.
    EXPECT_EQ(random.calls(), (QStringList{"int(4)", "double", "bool", "int(3)", "int(2)"}));
}

TEST(ScriptedRandomTest, WrongBoundKindOrExtraDrawFailsTheTest)
{
    // EXPECT_NONFATAL_FAILURE passes only if the block reports exactly one nonfatal failure whose
    // message contains the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom random;
            random.i(10, 1);
            random.nextInt(11);
        },
        "script expected int(10)");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom random;
            random.b(true);
            random.nextDouble();
        },
        "script expected bool");
    // An empty script makes any draw a failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom random;
            random.nextBool();
        },
        "after the script ended");
}

TEST(RecordingRandomTest, ForwardsAndRecords)
{
    SeededRandom inner(42);
    // A twin with the same seed shows that wrapping forwards each draw unchanged and adds no extra
    // draws.
    SeededRandom reference(42);
    RecordingRandom random(inner);
    EXPECT_EQ(random.nextInt(1000000), reference.nextInt(1000000));
    EXPECT_EQ(random.nextDouble(), reference.nextDouble());
    EXPECT_EQ(random.nextBool(), reference.nextBool());
    EXPECT_EQ(random.calls(), (QStringList{"int(1000000)", "double", "bool"}));
}
