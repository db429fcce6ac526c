#pragma once
// A decorative object on the production line: a crate, a coin sack, a gem
// box. It falls from the spawn point, rides the belts and ends in a depot or
// at the destroyer. Copies come from a pool, so the object counts its lives:
// a belt that listed it in an earlier life can tell its entry is stale.

#include "platform/object/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"

#include <cstdint>

/// The carried object's hub: its rigid body.
class ConveyorObject : public orbisk::Component {
public:
    /// The object's rigid body (authored).
    orbisk::Ref<orbisk::RigidBody> rb;

    /// Which life of a pooled copy this is; changes each time the object is made anew.
    std::uint32_t Life() const { return life_; }

    // A fresh object starts at rest.
    void OnEnable() override;
    void OnDisable() override { ++life_; }

private:
    std::uint32_t life_ = 0;
};
