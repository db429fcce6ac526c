/*
 * Keeps the lists of colliders and bodies, casts rays against the colliders and runs the physics
 * step. A ray is tested against each eligible collider in that box's own space, and the nearest
 * hit within range is kept. In a step the solver moves the bodies before the triggers are updated
 * from the same collider list, so the triggers work on where the bodies ended up.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace orbisk {

std::optional<float> RayEntersBox(const Ray& ray, const BoxCollider& collider) {
    // Work in the box's own space, where it is an axis-aligned box; the world
    // matrix carries the object's rotation and scale.
    const Mat4& toWorld = collider.Owner().GetTransform().LocalToWorld();
    const Mat4 toLocal = toWorld.AffineInverse();
    const Vec3 o = toLocal.MultiplyPoint(ray.origin);
    const Vec3 d = toLocal.MultiplyVector(ray.direction);
    const Vec3 half = collider.size * 0.5f;
    const Vec3 lo = collider.center - half;
    const Vec3 hi = collider.center + half;
    float tNear = -INFINITY;
    float tFar = INFINITY;
    const float os[3] = {o.x, o.y, o.z};
    const float ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z};
    const float his[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces, the ray is either between them for its whole length or
        // misses the box; dividing by so small a number would tell nothing.
        if (std::fabs(ds[axis]) < 1e-12f) {
            if (os[axis] < los[axis] || os[axis] > his[axis]) return std::nullopt;
            continue;
        }
        float t1 = (los[axis] - os[axis]) / ds[axis];
        float t2 = (his[axis] - os[axis]) / ds[axis];
        // From -3 heading +1, faces at -1 and 1 give 2 and 4; from 3 heading -1 they give 4 and 2,
        // hence the swap. The ray is inside only from the latest entry to the earliest exit.
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return std::nullopt;
    }
    if (tNear < 0) return std::nullopt; // behind the origin, or the origin is inside
    // Parameters in local space are not world distances when the box is scaled.
    const Vec3 worldPoint = toWorld.MultiplyPoint(o + d * tNear);
    return Length(worldPoint - ray.origin);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                std::uint32_t layerMask) const {
    std::optional<RaycastHit> best;
    for (BoxCollider* c : colliders_) {
        if (!(c->LayerBit() & layerMask) || !c->IsActiveAndEnabled()) continue;
        const std::optional<float> distance = RayEntersBox(ray, *c);
        if (!distance || *distance > maxDistance) continue;
        // Strictly nearer, so at equal distance the collider that joined first stays the hit.
        if (!best || *distance < best->distance) best = RaycastHit{c, ray.GetPoint(*distance), *distance};
    }
    return best;
}

void PhysicsWorld::Add(BoxCollider& collider) {
    // Adding twice keeps the first serial and place; rejoining after a removal gives a new serial
    // at the end.
    if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) return;
    collider.serial_ = ++nextSerial_;
    colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(BoxCollider& collider) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) return;
    // Erasing in place, not swapping with the last, keeps the others in joining order.
    colliders_.erase(it);
    triggers_.Forget(collider);
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    auto it = std::find(bodies_.begin(), bodies_.end(), &body);
    if (it != bodies_.end()) bodies_.erase(it);
}

void PhysicsWorld::Step(float dt, Scene& scene) {
    if (bodies_.empty() && triggers_.PairCount() == 0) return; // a board without bodies pays nothing here
    solver_.Step(dt, scene.GetEngine().GetClock().Time(), gravity, bodies_, colliders_);
    triggers_.Update(colliders_, scene);
}

} // namespace orbisk
