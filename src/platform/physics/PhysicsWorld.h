#pragma once
// Ray casts against the scene's box colliders. Colliders join the world
// while they are enabled on an active object and leave it otherwise, so a
// cast only looks at what can be hit; the list is reused, so casting every
// frame allocates nothing.

#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orbisk {

class BoxCollider;

/// What a ray hit first.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The colliders a ray can hit.
class PhysicsWorld {
public:
    PhysicsWorld() { colliders_.reserve(256); }

    /// The nearest enabled collider on `layerMask` that the ray enters within `maxDistance`.
    /// A ray that starts inside a box does not hit that box.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers) const;

    /// Called by colliders as they are enabled and disabled.
    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);
    std::size_t ColliderCount() const { return colliders_.size(); }

private:
    std::vector<BoxCollider*> colliders_;
};

/// Distance along `ray` at which it enters the box of `collider`, if it does (no range or layer check).
std::optional<float> RayEntersBox(const Ray& ray, const BoxCollider& collider);

} // namespace orbisk
