#include "platform/math/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace orbisk {
namespace {

// The generator's published demo output for seed 42 on stream 54: proves we implement the
// algorithm itself, and pins the sequence that replays depend on.
TEST(Random, MatchesTheReferenceSequence) {
    Random r(42);
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) EXPECT_EQ(r.NextU32(), e);
}

TEST(Random, SameSeedSameSequence) {
    Random a(2024), b(2024), c(2025);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeStaysInBoundsAndReachesEveryValue) {
    Random r(7);
    std::vector<int> hits(100, 0);
    for (int i = 0; i < 100000; ++i) {
        int v = r.Range(0, 100);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 100);
        ++hits[static_cast<std::size_t>(v)];
    }
    for (int h : hits) EXPECT_GT(h, 0);

    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(-3, 2);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 2);
        int wide = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 4), 5);
    EXPECT_EQ(r.Range(5, 6), 5);
}

// Taking 32 random bits modulo a span of 3 * 2^30 would put half the draws in the lowest
// third; an unbiased range puts a third there.
TEST(Random, LargeSpansAreNotBiased) {
    Random r(99);
    const int lo = -1610612736; // span 3 * 2^30
    const int hi = 1610612736;
    const int third = lo + (1 << 30);
    int low = 0;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) low += r.Range(lo, hi) < third;
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.01);
}

TEST(Random, FloatRangesIncludeTheirBounds) {
    Random r(3);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float w = r.Range(-2.5f, 7.0f);
        ASSERT_GE(w, -2.5f);
        ASSERT_LE(w, 7.0f);
        float reversed = r.Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

} // namespace
} // namespace orbisk
