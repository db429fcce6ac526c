#include "platform/physics/Aabb.h"

#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace orbisk {

Aabb WorldBounds(const BoxCollider& collider) {
    const Mat4& toWorld = collider.Owner().GetTransform().LocalToWorld();
    const Vec3 half = collider.size * 0.5f;
    // The centre and the three half-axes in world space; the bounds reach as far as their sum.
    const Vec3 centre = toWorld.MultiplyPoint(collider.center);
    const Vec3 ax = toWorld.MultiplyVector({half.x, 0, 0});
    const Vec3 ay = toWorld.MultiplyVector({0, half.y, 0});
    const Vec3 az = toWorld.MultiplyVector({0, 0, half.z});
    const Vec3 reach{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                     std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                     std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {centre - reach, centre + reach};
}

} // namespace orbisk
