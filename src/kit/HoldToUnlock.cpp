/*
 * Drives an Unlocker from the pointer: a press on the target starts an attempt, held frames
 * advance it, and release stops it once.
 */
#include "kit/HoldToUnlock.h"

#include "kit/Unlocker.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace Tavel::Genericsystems {

bool HoldToUnlock::PressHitsTarget() const {
    const orbisk::Camera* cam = camera.Get();
    const orbisk::BoxCollider* box = target.Get();
    if (!cam || !box) return false;
    const orbisk::Ray ray = cam->ScreenPointToRay(GetEngine().GetInput().PointerPosition());
    const auto hit = GetScene().Physics().Raycast(ray, kRayLength, box->LayerBit());
    // The ray must hit this very box, so another collider in front of it on the same layer blocks
    // the press.
    return hit && hit->collider == box;
}

void HoldToUnlock::OnUpdate() {
    Unlocker* lock = unlocker.Get();
    if (!lock) return;
    const orbisk::Input& input = GetEngine().GetInput();
    if (input.PointerWentDown() && PressHitsTarget()) {
        holding_ = true;
        lock->StartUnlock();
    }
    if (!holding_) return;
    if (input.PointerHeld()) lock->UnlockUpdate();
    // Falls through on release. A press and release within one frame still gets both its start and
    // its stop.
    if (input.PointerHeld() && !input.PointerWentUp()) return;
    holding_ = false;
    lock->StopUnlock();
}

} // namespace Tavel::Genericsystems
