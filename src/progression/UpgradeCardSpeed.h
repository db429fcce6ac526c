#pragma once
// The card that buys pulse speed. Its rank picks the pulse's speed from the
// level's speed table (the pulse reads the rank itself); the card only says
// what the next rank gives, as a multiple of the first speed ("x1.3 → x1.7"),
// and, once the table is used up, the speed it stays at.

#include "progression/UpgradeCard.h"

#include <string>

class NumberSpeed;

/// Upgrade card for the pulse speed.
class UpgradeCardSpeed : public UpgradeCard {
public:
    /// The level's speed table, by rank.
    const NumberSpeed* speedList = nullptr;

    /// "x1.0 → x1.3": the speed now and after the next purchase, as multiples of rank 0's.
    std::string Offer() override;
};
