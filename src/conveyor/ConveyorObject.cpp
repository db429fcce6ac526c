#include "conveyor/ConveyorObject.h"

#include "conveyor/ObjectDepot.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneObject.h"

namespace {
// Moving less than this far counts as standing still.
constexpr float kStillDistance = 0.05f;
// How long an object may stand still outside a cart before it is taken away. Far longer than
// any wait on a line that moves: a queue behind a loading cart waits for it to leave (a few
// seconds) and for the next to drive in (two).
constexpr double kStuckSeconds = 15.0;
} // namespace

void ConveyorObject::OnEnable() {
    ++life_;
    if (orbisk::RigidBody* body = rb.Get()) body->velocity = {};
    RestartWatch();
}

void ConveyorObject::RestartWatch() {
    restingAt_ = GetTransform().Position();
    restingSince_ = GetEngine().GetClock().Time();
}

void ConveyorObject::OnUpdate() {
    const orbisk::Vec3 moved = GetTransform().Position() - restingAt_;
    if (orbisk::Dot(moved, moved) > kStillDistance * kStillDistance) {
        RestartWatch();
        return;
    }
    if (GetEngine().GetClock().Time() - restingSince_ < kStuckSeconds) return;
    // Still for long. A cart takes its load away itself, however long it stands.
    const orbisk::Transform* parent = GetTransform().Parent();
    if (parent && parent->Object().GetComponent<ObjectDepot>()) {
        RestartWatch();
        return;
    }
    orbisk::ObjectPool::Release(Owner());
}
