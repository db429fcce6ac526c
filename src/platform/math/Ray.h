#pragma once
// A half-line in world space: what a tap on the screen becomes before the
// game asks which piece lies under the finger.

#include "platform/math/Vec3.h"

namespace orbisk {

/// A ray from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    /// The point `distance` units along the ray.
    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace orbisk
