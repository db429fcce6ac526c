/*
 * While enabled, ties the body to the first live solid box on its owner, and lets go of both box
 * and world when disabled.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace orbisk {

void RigidBody::OnEnable() {
    shape_ = nullptr;
    for (const auto& c : Owner().Components()) {
        auto* box = dynamic_cast<BoxCollider*>(c.get());
        if (!box || box->isTrigger || !box->IsAlive()) continue;
        shape_ = box;
        box->body_ = this;
        break;
    }
    // A body enabled again must not start from its earlier spell's state.
    hasLastPosition_ = false;
    grounded_ = false;
    GetScene().Physics().AddBody(*this);
}

void RigidBody::OnDisable() {
    GetScene().Physics().RemoveBody(*this);
    if (shape_) shape_->body_ = nullptr;
    shape_ = nullptr;
}

} // namespace orbisk
