#pragma once
// Seeded random numbers that come out the same on every platform and
// standard library: loot rolls and merge outcomes replayed from a seed on
// the web build must match the native one, which the std distributions do
// not promise. The generator is PCG32 (64-bit linear congruential state,
// permuted 32-bit output) written from its public description.

#include <cstdint>

namespace orbisk {

/// A small, fast, seedable generator with the ranges game code asks for.
class Random {
public:
    /// Starts the sequence that belongs to `seed`; equal seeds give equal sequences.
    explicit Random(std::uint64_t seed);

    /// The next raw 32 random bits.
    std::uint32_t NextU32();

    /// A uniform integer in [minInclusive, maxExclusive), without modulo bias; min when max <= min.
    int Range(int minInclusive, int maxExclusive);

    /// A uniform float between the two bounds, both included (either order is fine).
    float Range(float minInclusive, float maxInclusive);

    /// A uniform float in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    float Value();

private:
    std::uint64_t state_ = 0;
};

} // namespace orbisk
