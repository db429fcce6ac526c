#pragma once
// Axis-aligned bounds in world space: what the body solver and the trigger
// volumes compare. An oriented collider is taken by the box around its eight
// corners, so a turned box collides as its bounding box (rays still see it
// turned).

#include "platform/math/Vec3.h"

namespace orbisk {

class BoxCollider;

/// A box along the world axes.
struct Aabb {
    Vec3 min;
    Vec3 max;

    /// Moves the box by `d`.
    void Shift(Vec3 d) {
        min += d;
        max += d;
    }
};

/// Contacts closer than this count as touching, not overlapping.
inline constexpr float kContactSlop = 1e-4f;

/// Component `axis` (0 x, 1 y, 2 z) of `v`.
constexpr float AxisOf(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
/// Writes component `axis` of `v`.
constexpr void SetAxis(Vec3& v, int axis, float value) {
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}

/// True when the two boxes overlap on `axis` by more than the contact slop.
inline bool OverlapOn(const Aabb& a, const Aabb& b, int axis) {
    return AxisOf(a.min, axis) < AxisOf(b.max, axis) - kContactSlop &&
           AxisOf(a.max, axis) > AxisOf(b.min, axis) + kContactSlop;
}

/// True when the two boxes overlap on every axis (touching faces do not count).
inline bool Overlaps(const Aabb& a, const Aabb& b) {
    return OverlapOn(a, b, 0) && OverlapOn(a, b, 1) && OverlapOn(a, b, 2);
}

/// The world bounds of a collider's box, with its object's placement.
Aabb WorldBounds(const BoxCollider& collider);

} // namespace orbisk
