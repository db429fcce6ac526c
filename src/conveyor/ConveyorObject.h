#pragma once
// A decorative object on the production line: a crate, a coin sack, a gem
// box. It falls from the spawn point, rides the belts and ends in a depot or
// at the destroyer. Copies come from a pool, so the object counts its lives:
// a belt that listed it in an earlier life can tell its entry is stale.
//
// Boxes that never turn can come to rest where nothing carries them on: on
// a belt's rail, on the lip of a cart that pushed them aside, on a heap. Such
// an object would stay for good and hold one of the line's live objects
// from the spawner, so an object that has not moved for a long while, and
// is not in a cart (which takes its load away itself), is taken away.

#include "platform/math/Vec3.h"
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
    // An object stuck where nothing carries it on goes.
    void OnUpdate() override;

private:
    /// Starts the watch for being stuck from where the object is now.
    void RestartWatch();

    std::uint32_t life_ = 0;
    /// Where the object was when it last moved, and the game time then.
    orbisk::Vec3 restingAt_;
    double restingSince_ = 0;
};
