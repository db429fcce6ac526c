#pragma once
// The scene's physics: ray casts against its box colliders, and the fixed
// step that moves rigid bodies and reports trigger volumes. Colliders and
// bodies join the world while they are enabled on an active object and leave
// it otherwise, so a cast or a step only looks at what is live; the lists are
// reused, so casting and stepping every frame allocate nothing.

#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/physics/BodySolver.h"
#include "platform/physics/TriggerContacts.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orbisk {

class BoxCollider;
class RigidBody;
class Scene;

/// Pull on dynamic bodies, world units per second squared.
inline constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

/// What a ray hit first.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The colliders a ray can hit, the bodies that move and the trigger volumes that watch them.
class PhysicsWorld {
public:
    PhysicsWorld() {
        colliders_.reserve(256);
        bodies_.reserve(256);
    }

    /// Gravity of the dynamic bodies.
    Vec3 gravity = kDefaultGravity;

    /// The nearest enabled collider on `layerMask` that the ray enters within `maxDistance`.
    /// A ray that starts inside a box does not hit that box.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers) const;

    /// Called by colliders as they are enabled and disabled.
    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);
    std::size_t ColliderCount() const { return colliders_.size(); }
    /// Called by rigid bodies as they are enabled and disabled.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    std::size_t BodyCount() const { return bodies_.size(); }
    /// Trigger/body pairs overlapping after the last step.
    std::size_t TriggerPairCount() const { return triggers_.PairCount(); }

    /// One fixed step of `dt`: bodies move, then enter and leave notices go to the components in `scene`.
    void Step(float dt, Scene& scene);

private:
    // In the order they joined: steps and notices run in this order.
    std::vector<BoxCollider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::uint64_t nextSerial_ = 0;
    BodySolver solver_;
    TriggerContacts triggers_;
};

/// Distance along `ray` at which it enters the box of `collider`, if it does (no range or layer check).
std::optional<float> RayEntersBox(const Ray& ray, const BoxCollider& collider);

} // namespace orbisk
