#pragma once
// An oriented box that rays can hit: centred on its object (plus an offset),
// turned and scaled with it. Colliders sit on layers so a ray can look for
// slots and ignore buy buttons, or the other way round.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace orbisk {

/// Box-shaped ray target.
class BoxCollider : public Component {
public:
    /// Size in the object's local units.
    Vec3 size = Vec3::One();
    /// Centre in the object's local space.
    Vec3 center = Vec3::Zero();
    /// Layer index 0..31; a ray's mask selects layers.
    int layer = 0;

    Vec3 Size() const { return size; }
    /// Changes the size at run time (slots shrink theirs while connected).
    void SetSize(Vec3 s) { size = s; }
    /// Bit of this collider's layer, for masks.
    std::uint32_t LayerBit() const { return 1u << (layer & 31); }

    // A collider can be hit only while it is live (enabled on an active object).
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace orbisk
