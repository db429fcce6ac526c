#pragma once
// An oriented box that rays can hit: centred on its object (plus an offset),
// turned and scaled with it. Colliders sit on layers so a ray can look for
// slots and ignore buy buttons, or the other way round. The same box is a
// solid that rigid bodies rest on, or, marked as a trigger, a volume that
// tells the components of both objects when a body enters or leaves it.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace orbisk {

class RigidBody;

/// Box-shaped ray target, solid or trigger volume.
class BoxCollider : public Component {
public:
    /// Size in the object's local units.
    Vec3 size = Vec3::One();
    /// Centre in the object's local space.
    Vec3 center = Vec3::Zero();
    /// Layer index 0..31; a ray's mask selects layers.
    int layer = 0;
    /// A trigger volume reports bodies that enter and leave it and stops nothing.
    bool isTrigger = false;

    Vec3 Size() const { return size; }
    /// Changes the size at run time (slots shrink theirs while connected).
    void SetSize(Vec3 s) { size = s; }
    /// Bit of this collider's layer, for masks.
    std::uint32_t LayerBit() const { return 1u << (layer & 31); }
    /// The rigid body whose shape this box is, or null for a static box.
    RigidBody* Body() const { return body_; }

    // A collider can be hit only while it is live (enabled on an active object).
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class TriggerContacts;
    /// Order in which the collider joined the world: contacts are reported in this order.
    std::uint64_t serial_ = 0;
    RigidBody* body_ = nullptr;
};

} // namespace orbisk
