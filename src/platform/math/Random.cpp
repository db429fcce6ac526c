#include "platform/math/Random.h"

#include <algorithm>

namespace orbisk {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
// Any odd increment selects a stream. This is stream 54, the one the generator's published
// demo prints for seed 42, so our tests can check the implementation against those numbers.
constexpr std::uint64_t kIncrement = (54ull << 1) | 1u;

} // namespace

Random::Random(std::uint64_t seed) {
    // The reference seeding: step once from zero, add the seed, step again.
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits 32 unsigned bits even for the full int range.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-and-shift maps 32 random bits onto the span; rejecting the few low products
    // that would be over-represented leaves every value equally likely.
    std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    // Weighting both ends hits them exactly at t = 0 and 1 and cannot overflow on wide ranges;
    // rounding in between can still step just outside, so clamp to keep the promise.
    float v = minInclusive * (1.0f - t) + maxInclusive * t;
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    // 24 bits fill a float's significand; dividing by 2^24 - 1 reaches 1 exactly.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

} // namespace orbisk
