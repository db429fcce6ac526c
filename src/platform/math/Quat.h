#pragma once
// Unit quaternions for rotations; Euler angles are in degrees and applied
// Z, then X, then Y (the usual convention of game editors), so authored
// rotations such as (5, 5, 5) mean what designers expect.

#include "platform/math/Vec3.h"

namespace orbisk {

/// A rotation as a unit quaternion (x, y, z, w).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    /// Rotation from Euler angles in degrees (Z, then X, then Y).
    static Quat Euler(Vec3 degrees);
    /// Rotation of `degrees` around `axis`.
    static Quat AngleAxis(float degrees, Vec3 axis);

    /// The shortest rotation that turns direction `from` into direction `to`.
    static Quat FromTo(Vec3 from, Vec3 to);

    /// Euler angles in degrees, each in [0, 360).
    Vec3 ToEuler() const;
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotates a vector.
    Vec3 operator*(Vec3 v) const;
    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quat&) const = default;
};

/// Spherical interpolation along the shorter arc.
Quat Slerp(Quat a, Quat b, float t);
/// Angle between two rotations in degrees.
float AngleBetween(Quat a, Quat b);

} // namespace orbisk
