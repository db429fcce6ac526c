/*
 * Joins the scene's physics world on enable and leaves it on disable; repeated calls change
 * nothing.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace orbisk {

void BoxCollider::OnEnable() { GetScene().Physics().Add(*this); }
void BoxCollider::OnDisable() { GetScene().Physics().Remove(*this); }

} // namespace orbisk
