#pragma once
// What a level file says about its production line, in an optional
// "conveyors" object, read and checked with the rest of the level:
//
//   "conveyors": {
//     "spawnRate": 2,                          // one object per this many payouts; 0 makes none
//     "maxLiveObjects": 24,                    // optional: no new object while this many are about
//     "templates": ["crate", "coinSack", "gemBox"],
//     "calculateList": [0, 4, 9],              // unlock count from which each template is used
//     "spawnPoint": [-4.3, 1.4, -6.6],
//     "belts": [{"start": [x, y, z], "target": [x, y, z], "speed": 150, "pan": [10, 0], "width": 0.9}],
//     "destroyer": {"at": [x, y, z], "size": [x, y, z]},
//     "depot": {"maxCount": 6, "start": [x, y, z], "target": [x, y, z], "exit": [x, y, z]}
//   }
//
// Places are world points: a belt's are the two ends of its top surface. An
// unknown template, a negative spawnRate or maxLiveObjects, a maxCount below 1, a missing place
// or a key nobody reads is refused with the file and the field.

#include "platform/data/DataAsset.h"
#include "platform/data/JsonField.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <string_view>
#include <vector>

class ConveyorObjectSpawnList;

namespace orbisk {

/// The objects a production line can make, each built from the renderer's shapes.
enum class ConveyorObjectKind { crate, coinSack, gemBox };

/// The name of a kind in level files.
std::string_view ConveyorObjectKindName(ConveyorObjectKind kind);

/// One belt.
struct BeltDescription {
    Vec3 start;
    Vec3 target;
    float speed = 150.0f;
    /// The resting "_Speed" of the belt's material.
    Vec2 pan{10, 0};
    float width = 0.9f;
};

/// The production line of a level.
struct ConveyorDescription {
    /// False when the level file has no "conveyors" object: the level has no production line.
    bool present = false;
    int spawnRate = 1;
    /// No object is made while this many are on the line (0: no limit).
    int maxLiveObjects = 0;
    std::vector<ConveyorObjectKind> templates;
    const ConveyorObjectSpawnList* spawnList = nullptr;
    Vec3 spawnPoint;
    std::vector<BeltDescription> belts;
    Vec3 destroyerAt;
    Vec3 destroyerSize{1, 1, 1};
    int maxCount = 1;
    Vec3 depotStart;
    Vec3 depotTarget;
    Vec3 depotExit;
};

/// Reads the "conveyors" object of a level file (absent: no production line); the spawn list goes to
/// `assets`.
LoadResult<ConveyorDescription> ReadConveyorDescription(const JsonField& field, AssetStore& assets);

} // namespace orbisk
