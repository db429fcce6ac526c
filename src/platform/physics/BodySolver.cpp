#include "platform/physics/BodySolver.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace orbisk {

namespace {
// Axes in the order a body moves along them: falling first, so a box that lands
// this step slides on what it landed on.
constexpr int kMoveOrder[3] = {1, 0, 2};
constexpr int kYAxis = 1;
} // namespace

void BodySolver::Step(float dt, double now, Vec3 gravity, std::span<RigidBody* const> bodies,
                      std::span<BoxCollider* const> colliders) {
    if (dt <= 0) return;
    Collect(bodies, colliders);
    for (RigidBody* body : bodies) TrackCarry(*body, now);
    for (RigidBody* body : bodies)
        if (!body->isKinematic && body->shape_) MoveDynamic(*body, dt, gravity);
}

void BodySolver::Collect(std::span<RigidBody* const> bodies, std::span<BoxCollider* const> colliders) {
    // Only solids some dynamic body can collide with take part.
    std::uint32_t wanted = 0;
    for (const RigidBody* body : bodies)
        if (!body->isKinematic) wanted |= body->collisionMask;
    solids_.clear();
    fixed_.clear();
    moving_.clear();
    movingWidth_ = 0;
    drift_ = 0;
    for (BoxCollider* c : colliders) {
        if (c->isTrigger || !c->IsActiveAndEnabled() || !(c->LayerBit() & wanted)) continue;
        const auto index = static_cast<std::uint32_t>(solids_.size());
        RigidBody* body = c->Body();
        solids_.push_back({c, body, WorldBounds(*c)});
        if (body) body->solidIndex_ = index;
        if (body && !body->isKinematic) {
            moving_.push_back(index);
            movingWidth_ = std::max(movingWidth_, solids_.back().box.max.x - solids_.back().box.min.x);
        } else {
            fixed_.push_back(index);
        }
    }
    // The dynamic boxes by where they start along X, so a query looks at its neighbours only.
    std::sort(moving_.begin(), moving_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return solids_[a].box.min.x < solids_[b].box.min.x;
    });
    movingMinX_.clear();
    for (std::uint32_t i : moving_) movingMinX_.push_back(solids_[i].box.min.x);
}

template<class Fn>
void BodySolver::ForEachNear(float lo, float hi, Fn&& fn) {
    for (std::uint32_t i : fixed_) fn(solids_[i]);
    // A dynamic box may have moved since it was sorted, but never further than the largest move so far.
    const float from = lo - movingWidth_ - drift_;
    const float to = hi + drift_;
    auto it = std::lower_bound(movingMinX_.begin(), movingMinX_.end(), from);
    for (auto k = static_cast<std::size_t>(it - movingMinX_.begin());
         k < moving_.size() && movingMinX_[k] <= to; ++k)
        fn(solids_[moving_[k]]);
}

void BodySolver::TrackCarry(RigidBody& body, double now) {
    // How fast the body went since its last step without the solver: a tween, or a parent that moved.
    // Tweens move things once a frame and steps need not fall on every frame, so the speed is taken
    // over the game time in between, not over one step.
    const Vec3 at = body.GetTransform().Position();
    if (!body.hasLastPosition_) {
        body.carry_ = {};
    } else if (now > body.lastTime_) {
        body.carry_ = (at - body.lastPosition_) / static_cast<float>(now - body.lastTime_);
    } else {
        return; // a second step in the same frame: nothing moved it in between
    }
    body.lastPosition_ = at;
    body.lastTime_ = now;
    body.hasLastPosition_ = true;
    if (body.isKinematic) body.velocity = body.carry_;
}

Vec3 BodySolver::SurfaceVelocity(const Solid& solid) {
    const RigidBody* body = solid.body;
    if (!body) return {};
    return body->isKinematic ? body->velocity : body->velocity + body->carry_;
}

bool BodySolver::Collides(const RigidBody& body, const Solid& solid) const {
    return solid.collider != body.shape_ && (solid.collider->LayerBit() & body.collisionMask) != 0;
}

float BodySolver::Sweep(const RigidBody& body, const Aabb& box, int axis, float move, Solid*& hit) {
    const int a1 = (axis + 1) % 3;
    const int a2 = (axis + 2) % 3;
    float allowed = move;
    const float lo = box.min.x + (axis == 0 ? std::min(move, 0.0f) : 0.0f);
    const float hi = box.max.x + (axis == 0 ? std::max(move, 0.0f) : 0.0f);
    ForEachNear(lo, hi, [&](Solid& s) {
        if (!Collides(body, s) || !OverlapOn(box, s.box, a1) || !OverlapOn(box, s.box, a2)) return;
        if (move > 0) {
            const float gap = AxisOf(s.box.min, axis) - AxisOf(box.max, axis);
            if (gap < -kContactSlop) return; // behind us, or already inside: the push-out's case
            if (std::max(gap, 0.0f) < allowed) {
                allowed = std::max(gap, 0.0f);
                hit = &s;
            }
        } else {
            const float gap = AxisOf(s.box.max, axis) - AxisOf(box.min, axis);
            if (gap > kContactSlop) return;
            if (std::min(gap, 0.0f) > allowed) {
                allowed = std::min(gap, 0.0f);
                hit = &s;
            }
        }
    });
    return allowed;
}

BodySolver::Solid* BodySolver::PushOut(RigidBody& body, Aabb& box) {
    Solid* liftedOnto = nullptr;
    ForEachNear(box.min.x, box.max.x, [&](Solid& s) {
        if (!Collides(body, s) || !Overlaps(box, s.box)) return;
        // The shortest way out, over the six faces.
        int bestAxis = kYAxis;
        float best = AxisOf(s.box.max, kYAxis) - AxisOf(box.min, kYAxis);
        for (int axis = 0; axis < 3; ++axis) {
            const float up = AxisOf(s.box.max, axis) - AxisOf(box.min, axis);
            const float down = AxisOf(s.box.min, axis) - AxisOf(box.max, axis);
            if (std::fabs(up) < std::fabs(best)) {
                best = up;
                bestAxis = axis;
            }
            if (std::fabs(down) < std::fabs(best)) {
                best = down;
                bestAxis = axis;
            }
        }
        Vec3 shift;
        SetAxis(shift, bestAxis, best);
        box.Shift(shift);
        // Moving into the face we were pushed out of stops.
        const float v = AxisOf(body.velocity, bestAxis);
        if (v * best < 0) SetAxis(body.velocity, bestAxis, 0);
        if (bestAxis == kYAxis && best > 0) liftedOnto = &s;
    });
    return liftedOnto;
}

void BodySolver::ApplyFriction(RigidBody& body, const Solid& support, float dt, float g) {
    // Sliding is measured against the surface, less whatever carries the body itself (a cart it rides in).
    const Vec3 ground = SurfaceVelocity(support) - body.carry_;
    const float sx = body.velocity.x - ground.x;
    const float sz = body.velocity.z - ground.z;
    const float slide = std::sqrt(sx * sx + sz * sz);
    const float drop = body.friction * g * dt;
    const float keep = slide > drop ? (slide - drop) / slide : 0.0f;
    body.velocity.x = ground.x + sx * keep;
    body.velocity.z = ground.z + sz * keep;
}

void BodySolver::MoveDynamic(RigidBody& body, float dt, Vec3 gravity) {
    Solid& self = solids_[body.solidIndex_];
    if (self.collider != body.shape_) return; // the shape is not live this step
    if (body.useGravity) body.velocity += gravity * dt;
    Aabb box = self.box;
    const Vec3 start = box.min;
    Solid* support = nullptr;
    for (int axis : kMoveOrder) {
        const float move = AxisOf(body.velocity, axis) * dt;
        if (move == 0) continue;
        Solid* hit = nullptr;
        const float allowed = Sweep(body, box, axis, move, hit);
        Vec3 shift;
        SetAxis(shift, axis, allowed);
        box.Shift(shift);
        if (!hit) continue;
        if (axis == kYAxis && move < 0) support = hit;
        RigidBody* other = hit->body;
        if (axis != kYAxis && other && !other->isKinematic) {
            // Equal boxes in a row: both go on at their mean speed.
            const float shared = 0.5f * (AxisOf(body.velocity, axis) + AxisOf(other->velocity, axis));
            SetAxis(body.velocity, axis, shared);
            SetAxis(other->velocity, axis, shared);
        } else {
            SetAxis(body.velocity, axis, 0);
        }
    }
    if (Solid* lifted = PushOut(body, box)) support = lifted;
    body.grounded_ = support != nullptr;
    if (support) ApplyFriction(body, *support, dt, Length(gravity));
    const Vec3 moved = box.min - start;
    drift_ = std::max(drift_, std::fabs(moved.x));
    if (moved.x != 0 || moved.y != 0 || moved.z != 0) {
        body.lastPosition_ += moved;
        body.GetTransform().SetPosition(body.lastPosition_);
    }
    self.box = box;
}

} // namespace orbisk
