#pragma once
// Builds a level's production line from its description: the belts with
// their trigger volumes and scrolling surfaces, the object templates (crate,
// coin sack, gem box) and the depot cart, each behind a pool, the spawn
// point, the destroyer and the depot's places, all wired to the level's
// ConveyorManager.

#include "app/ConveyorDescription.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Scene.h"

#include <memory>

namespace Tavel::Cref {
class CrefINT;
}
class ConveyorManager;
class ConveyorObjectSpawer;

namespace orbisk {

/// Layer of the production line's colliders: its bodies collide with nothing else.
inline constexpr int kConveyorLayer = 11;

/// The unit shapes a production line is built from, made once with the level's template and shared.
struct ConveyorMeshes {
    std::shared_ptr<const Mesh> box;
    std::shared_ptr<const Mesh> cylinder;
    std::shared_ptr<const Mesh> sphere;

    static std::shared_ptr<const ConveyorMeshes> Make();
};

/// Where a production line reaches on the board's plane, cart included: x from `minX` to `maxX`,
/// z down to `minZ` (world units, as authored).
struct ConveyorBand {
    float minX = 0, maxX = 0, minZ = 0;
};
/// The band the described line takes, for the board's framing.
ConveyorBand ConveyorBandOf(const ConveyorDescription& d);

/// Builds the line under `parent` (an object named "Conveyors"), hands its parts to `manager` and returns the
/// spawner lines report to.
ConveyorObjectSpawer& BuildConveyors(Scene& scene, SceneObject& parent, const ConveyorDescription& d,
                                     const std::shared_ptr<const ConveyorMeshes>& meshes,
                                     ConveyorManager& manager, Tavel::Cref::CrefINT* unlockLevel);

} // namespace orbisk
