#pragma once
// The hover test while a piece is carried: what lies under it, what a drop
// there would do (place, insert, merge or refuse), shown to the player every
// frame and remembered for the drop.

#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace orbisk {
class Camera;
}
class Number;
class PlacementPoint;

/// Hover test of the carried piece.
class PlacementChecker : public orbisk::Component {
public:
    /// Layers of the slot colliders.
    std::uint32_t layerMask = 0;
    /// The drop must push pieces aside before placing.
    bool Relocate = false;
    orbisk::Vec3 tempdirection;
    /// The game camera: the hover ray points away from it (handed in by the level builder).
    orbisk::Ref<orbisk::Camera> camera;

    /// Reach of the hover ray.
    static constexpr float kRayLength = 100.0f;

    /// One hover frame for the carried piece.
    void CheckForPlacement(const Number* currentNumber);

    PlacementPoint* GetLastHoveredPlacementPoint() const { return lastHoveredPoint.Get(); }
    Number* GetLastHoveredMergeTarget() const { return mergeTarget.Get(); }
    int LastInteractLevel() const { return lastLevel; }

private:
    void Verdict(PlacementPoint* point, Number* merge, int level, bool relocate);

    orbisk::Ref<PlacementPoint> lastHoveredPoint;
    orbisk::Ref<Number> mergeTarget;
    int lastLevel = -1;
};
