#pragma once
// The small rigid-body solver behind the conveyors: boxes that fall, slide
// and rest, and nothing more.
//
// Each fixed step a dynamic body takes gravity, then moves along Y, X and Z
// in turn; on each axis the move is cut short at the first solid box in its
// way, found by sweeping the body's box along that axis. Because the whole
// path is checked, a fast fall can never skip through a thin belt, whatever
// the step. A body that stopped on the way down stands on what it hit and
// slides on it with Coulomb friction; a body stopped sideways by another
// dynamic body shares its speed with it, so a row of boxes pushes along. Last,
// anything still overlapping the body (a kinematic box that moved into it, a
// box spawned inside another) pushes it out the shortest way.
//
// Limits, on purpose: boxes only, along the world axes (a turned collider
// collides as its bounding box), no rotation of bodies, no restitution, equal
// masses, one push-out pass a step. A body is tested against every static
// or kinematic solid and against the dynamic boxes near it along X (sorted
// once a step), which keeps a few hundred boxes cheap.

#include "platform/physics/Aabb.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orbisk {

class BoxCollider;
class RigidBody;

/// Moves the dynamic bodies of one fixed step and measures the kinematic ones.
class BodySolver {
public:
    BodySolver() {
        solids_.reserve(512);
        fixed_.reserve(128);
        moving_.reserve(512);
        movingMinX_.reserve(512);
    }

    /// One step of `dt` seconds at game time `now` for `bodies`, against the solid boxes among `colliders`.
    void Step(float dt, double now, Vec3 gravity, std::span<RigidBody* const> bodies,
              std::span<BoxCollider* const> colliders);

private:
    /// A solid box as it stands during this step.
    struct Solid {
        BoxCollider* collider;
        RigidBody* body;
        Aabb box;
    };

    void Collect(std::span<RigidBody* const> bodies, std::span<BoxCollider* const> colliders);
    /// Calls `fn` on every solid that may overlap the X range [lo, hi].
    template<class Fn>
    void ForEachNear(float lo, float hi, Fn&& fn);
    static void TrackCarry(RigidBody& body, double now);
    /// How fast the top of a solid moves, for friction.
    static Vec3 SurfaceVelocity(const Solid& solid);
    void MoveDynamic(RigidBody& body, float dt, Vec3 gravity);
    /// How far of `move` the box may go along `axis` before it meets a solid (the first met in `hit`).
    float Sweep(const RigidBody& body, const Aabb& box, int axis, float move, Solid*& hit);
    /// Pushes the box out of every solid it still overlaps; returns the solid it was lifted onto, if any.
    Solid* PushOut(RigidBody& body, Aabb& box);
    static void ApplyFriction(RigidBody& body, const Solid& support, float dt, float g);
    bool Collides(const RigidBody& body, const Solid& solid) const;

    std::vector<Solid> solids_;
    /// Static and kinematic solids: few, and often long (a belt).
    std::vector<std::uint32_t> fixed_;
    /// Dynamic solids sorted by their box's lowest X at the start of the step, and those X.
    std::vector<std::uint32_t> moving_;
    std::vector<float> movingMinX_;
    /// Widest dynamic box along X, and the largest X move of a body so far this step.
    float movingWidth_ = 0;
    float drift_ = 0;
};

} // namespace orbisk
