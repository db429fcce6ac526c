#pragma once
// Finger input for an Unlocker: a press on the object's collider starts an
// attempt, every frame it stays held advances it, and letting go stops it.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace orbisk {
class BoxCollider;
class Camera;
} // namespace orbisk

namespace Tavel::Genericsystems {

class Unlocker;

/// Holds an Unlocker's attempt while the finger holds the object.
class HoldToUnlock : public orbisk::Component {
public:
    /// How far the press ray reaches, in world units.
    static constexpr float kRayLength = 500.0f;

    orbisk::Ref<Unlocker> unlocker;
    /// The collider a press must hit.
    orbisk::Ref<orbisk::BoxCollider> target;
    orbisk::Ref<orbisk::Camera> camera;

    /// True while the finger holds the object.
    bool Holding() const { return holding_; }

    void OnUpdate() override;

private:
    bool PressHitsTarget() const;

    bool holding_ = false;
};

} // namespace Tavel::Genericsystems
