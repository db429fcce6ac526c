#pragma once
// The production speed table: the pulse speed for each rank of the speed
// upgrade, rank 0 first.

#include "platform/data/DataAsset.h"
#include "platform/data/JsonField.h"

#include <memory>
#include <vector>

/// Pulse speed by speed-upgrade rank.
class NumberSpeed : public orbisk::DataAsset {
public:
    std::vector<float> speed;
};

/// Reads {"speed": [1.5, 2.0, ...]}: at least one entry, none negative.
orbisk::LoadResult<std::unique_ptr<NumberSpeed>> ReadNumberSpeed(const orbisk::JsonField& field);
