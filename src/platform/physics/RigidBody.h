#pragma once
// A moving box. A dynamic body falls with gravity, keeps the velocity game
// code gives it, rests on solid boxes (and on other bodies) with friction,
// and is pushed out of whatever moves into it. A kinematic body is moved by
// tweens or by its parent like any object; the solver only reads how fast it
// went, so what rests on it is dragged along by friction. The body's shape is
// the first solid BoxCollider on its own object; bodies never turn.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace orbisk {

class BoxCollider;

/// Dynamic or kinematic box body.
class RigidBody : public Component {
public:
    /// Moved from outside (tweens, parent) instead of by the solver.
    bool isKinematic = false;
    /// Dynamic bodies fall unless this is off.
    bool useGravity = true;
    /// World units per second; game code may set it every frame.
    Vec3 velocity;
    /// Coulomb friction against what the body rests on: the sliding speed drops by friction x g per second.
    float friction = 0.6f;
    /// Layers of the solids this body collides with and of the trigger volumes that see it.
    std::uint32_t collisionMask = 0xFFFFFFFFu;

    /// The solid box that is this body's shape (null without one).
    BoxCollider* Shape() const { return shape_; }
    /// True while the body stands on something (after the last fixed step).
    bool Grounded() const { return grounded_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class BodySolver;
    BoxCollider* shape_ = nullptr;
    Vec3 lastPosition_;
    /// World velocity the body had from outside the solver over the last step (its parent moving it).
    Vec3 carry_;
    double lastTime_ = 0;
    bool hasLastPosition_ = false;
    bool grounded_ = false;
    /// Index of the body's shape in the solver's solid list for the current step.
    std::uint32_t solidIndex_ = 0;
};

} // namespace orbisk
