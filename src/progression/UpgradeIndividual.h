#pragma once
// What an upgrade card sells: its price for each rank and how far it can be
// bought. Past the end of the price list the card extrapolates the price
// itself (UpgradeCard::GetCurrentCost); the list only has to cover the ranks
// a designer wants to price by hand.

#include "platform/data/DataAsset.h"
#include "platform/data/JsonField.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

/// Price list and limits of one upgrade card.
class SO_Upgrade : public orbisk::DataAsset {
public:
    /// Entry r is the price of the purchase made at rank r; never empty.
    std::vector<std::uint64_t> costList;
    /// Highest rank; 0 means none.
    std::int32_t cardMaxLevel = 0;
    /// When not empty, the highest rank for each value of the card's route variable.
    std::vector<std::int32_t> maxLevelPerRoute;
};

/// Reads {"costList": [...], "cardMaxLevel": n, "maxLevelPerRoute": [...]} (the last two optional).
/// With `rankTableSize`, the rank indexes a table of that many entries (the speed card's rank
/// picks the pulse speed): a card whose limits let the rank pass the table's last entry is refused.
orbisk::LoadResult<std::unique_ptr<SO_Upgrade>>
ReadUpgradeIndividual(const orbisk::JsonField& field, std::optional<std::size_t> rankTableSize = {});
