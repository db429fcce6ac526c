#pragma once
// The unlock thresholds that choose what the production line makes: entry
// i is the board's unlock count from which object template i may be used,
// so richer objects drop as the board opens up.

#include "platform/data/DataAsset.h"

#include <vector>

/// Unlock count per object template ("ConveyorObject/CalculateList").
class ConveyorObjectSpawnList : public orbisk::DataAsset {
public:
    using orbisk::DataAsset::DataAsset;
    std::vector<int> CalculateList;
};
