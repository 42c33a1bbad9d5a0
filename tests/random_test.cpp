/*
 * Checks the generator from its raw draws up to the ranges built on them. Published values pin the
 * raw sequence, and the same draws from seed 42 then give the expected bytes and floats by hand.
 * The remaining tests look at bounds, spread and bias over thousands of draws. Each test seeds its
 * own generators with fixed numbers, so a result repeats from run to run, and a change in how many
 * draws a call uses can shift what later calls return.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using namespace glimra;

namespace {

// Takes the generator by reference, so the draws move the caller's state on and a second call
// continues the sequence.
std::vector<uint32_t> Draw(Random& random, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Next());
    return out;
}

}  // namespace

// The generator's published test vectors: seed 42 on stream 54.
TEST(Random, ReproducesThePublishedSequence) {
    Random random(42);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) EXPECT_EQ(random.Next(), value);
}

// Seeding must replace the whole state: the second generator is 37 draws into another sequence
// when it is seeded again, and the first is 200 draws into its own.
TEST(Random, ASeedAlwaysGivesTheSameDraws) {
    Random first(20250314);
    const auto reference = Draw(first, 200);

    Random second(1);
    Draw(second, 37);
    second.Seed(20250314);
    EXPECT_EQ(Draw(second, 200), reference);

    first.Seed(20250314);
    EXPECT_EQ(Draw(first, 200), reference);

    Random other(20250315);
    EXPECT_NE(Draw(other, 200), reference);

    Random unseeded;
    Random defaultSeed(Random::kDefaultSeed);
    EXPECT_EQ(Draw(unseeded, 50), Draw(defaultSeed, 50));
}

// Cut to 32 bits, both seeds would be 5 and the draws would agree, so this fails if the upper half
// of the seed is dropped.
TEST(Random, SeedsDifferingInTheHighBitsGiveDifferentDraws) {
    Random low(5);
    Random high(5 + (uint64_t{1} << 40));
    EXPECT_NE(Draw(low, 20), Draw(high, 20));
}

// For a span of 256 no draw is ever taken again, so each result is the top byte of the raw draw.
TEST(Random, RangeOfAPowerOfTwoIsTheTopBitsOfEachDraw) {
    Random random(42);
    const int expected[] = {0xa1, 0x7b, 0xba, 0x83, 0xbf, 0xcb};
    for (int value : expected) EXPECT_EQ(random.Range(0, 256), value);
    // The same bytes moved by a negative minimum: the first draw gives -1000 + 161 = -839.
    Random shifted(42);
    for (int value : expected) EXPECT_EQ(shifted.Range(-1000, -1000 + 256), -1000 + value);
}

// The widest span here is 365, so 20000 draws give each value about 55 chances and a missing one
// points to a real gap.
TEST(Random, RangeStaysInBoundsAndReachesEveryValue) {
    const struct {
        int min, max;
    } cases[] = {{0, 1}, {0, 2}, {0, 6}, {-3, 4}, {5, 12}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 5}, {0, 365}};
    Random random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // With the bounds checked above, as many distinct values as the span is wide means that
        // none was skipped.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
    }
}

// The pair INT_MAX, INT_MIN also covers a difference that does not fit an int.
TEST(Random, EmptyOrReversedRangeGivesItsMinimum) {
    const struct { int min, max; } cases[] = {{5, 5}, {5, 4}, {0, -10}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}};
    Random random(3);
    for (const auto& c : cases) EXPECT_EQ(random.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

// The span is 2^32 - 1, one short of all the raw draws, and INT_MAX is the single value left out.
TEST(Random, WholeIntRangeDrawsBothSignsAndNeverTheTop) {
    Random random(11);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_NE(value, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

// A span of three quarters of 2^32 shows both usual biases: taking the draw modulo the span favours the lowest
// third of the range; scaling without taking draws again favours every third value.
TEST(Random, RangeIsUnbiasedForAwkwardSpans) {
    // Here max is -2^31 + 3 * 2^30 = 2^30. Each third should get 10000 of the 30000 draws, give or
    // take 500; either bias would put about 15000 in one bucket and 7500 in the other two.
    constexpr int kDraws = 30000;
    const int min = INT_MIN;
    const int max = static_cast<int>(static_cast<long long>(INT_MIN) + 3LL * (1LL << 30));
    Random random(99);
    int thirds[3] = {}, residues[3] = {};
    for (int i = 0; i < kDraws; ++i) {
        // Widened before subtracting, since offsets reach 3 * 2^30 - 1, which is more than an int
        // holds.
        const long long offset = static_cast<long long>(random.Range(min, max)) - min;
        ++thirds[offset >> 30];
        ++residues[offset % 3];
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(thirds[k], kDraws / 3, kDraws / 60) << "third " << k;
        EXPECT_NEAR(residues[k], kDraws / 3, kDraws / 60) << "residue " << k;
    }

    Random small(100);
    int counts[3] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[small.Range(0, 3)];
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(counts[k], kDraws / 3, kDraws / 60) << "value " << k;
}

// 24 bits fit a float's significand exactly, so plain equality works: 0xa15c02 / 2^24 is about
// 0.6303.
TEST(Random, Value01IsTheTop24BitsOfADraw) {
    Random random(42);
    EXPECT_EQ(random.Value01(), static_cast<float>(0xa15c02b7u >> 8) / 16777216.0f);
    EXPECT_EQ(random.Value01(), static_cast<float>(0x7b47f409u >> 8) / 16777216.0f);
}

TEST(Random, Value01CoversTheUnitInterval) {
    Random random(5);
    // Both start at the opposite end so that the first draw replaces them.
    float lowest = 1.0f, highest = 0.0f;
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += v;
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

// The ranges are picked for rounding and overflow: one holds nothing but 2.5, and the width of the
// last, 6e38, is beyond the largest float.
TEST(Random, FloatRangeIsHalfOpen) {
    const struct {
        float min, max;
        bool spreads;  // false when the range holds a single float
    } cases[] = {{-1.0f, 1.0f, true},
                 {2.5f, std::nextafter(2.5f, 3.0f), false},
                 {0.0f, 1e-30f, true},
                 {100.0f, 100.5f, true},
                 {-3.0e38f, 3.0e38f, true}};
    Random random(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        float lowest = c.max, highest = c.min;
        for (int i = 0; i < 5000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        if (c.spreads) {
            // Worked out in double because the widest range would give infinity in float.
            const double span = static_cast<double>(c.max) - c.min;
            EXPECT_LE(lowest, c.min + span * 0.01);
            EXPECT_GE(highest, c.min + span * 0.99);
        } else {
            // No draw was below the minimum, so a highest value equal to it means that all of them
            // were the minimum.
            EXPECT_EQ(highest, c.min);
        }
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(random.Range(2.0f, -2.0f), 2.0f);
}
