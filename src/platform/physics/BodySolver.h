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
// masses, one push-out pass a step, every body against every solid (fine
// for a few hundred boxes).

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
    BodySolver() { solids_.reserve(512); }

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

    void Collect(std::span<BoxCollider* const> colliders);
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
};

} // namespace orbisk
