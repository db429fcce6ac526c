#pragma once
// Prices of the board's locked slots: a base price for each value of the
// shared purchase counter, and a surcharge that every bought slot adds to
// all later prices.

#include "platform/data/DataAsset.h"

#include <cstdint>
#include <vector>

/// Price data of unlock points.
class UnlockCost : public orbisk::DataAsset {
public:
    /// Base price by purchase counter.
    std::vector<std::uint64_t> costs;
    /// Added to later prices by every bought point that uses this asset.
    std::uint64_t additive = 0;
};
