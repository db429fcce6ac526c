#pragma once
// Prices of the board's locked slots: a base price for each value of the
// shared purchase counter, and a surcharge that every bought slot adds to
// all later prices.

#include "platform/data/DataAsset.h"

#include <cstdint>
#include <limits>
#include <vector>

/// The largest price. A price past what a wallet can count stays at it instead of
/// wrapping round to a small one (or, from a float, being no number at all).
inline constexpr std::uint64_t kMaxPrice = std::numeric_limits<std::uint64_t>::max();

/// `a + b`, or kMaxPrice where that would not fit.
constexpr std::uint64_t AddPrices(std::uint64_t a, std::uint64_t b) {
    return a > kMaxPrice - b ? kMaxPrice : a + b;
}

/// Price data of unlock points.
class UnlockCost : public orbisk::DataAsset {
public:
    /// Base price by purchase counter.
    std::vector<std::uint64_t> costs;
    /// Added to later prices by every bought point that uses this asset.
    std::uint64_t additive = 0;
};
