/*
 * Turns the pointer position into a scene ray and acts on the object it hits. Presses and holds
 * share the Shoot helpers, which apply the same two gates, the UI test and canUseRay, before a ray
 * is cast. A press looks for a lock, while a hold looks for a drag handle first and then a lock.
 */
#include "input/RaycastController.h"

#include "board/PlacementPoint.h"
#include "board/SlotLock.h"
#include "input/Draggable.h"
#include "numbers/Number.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"

orbisk::Ray CameraRay(const orbisk::Camera* camera, orbisk::Vec2 screen) {
    if (camera) return camera->ScreenPointToRay(screen);
    return orbisk::Ray{{0, 100, 0}, {0, -1, 0}};
}

bool RaycastController::MouseOverUI() {
    return orbisk::IsPointerOverUi(GetScene(), GetEngine().GetInput().PointerPosition(), canvases_);
}

orbisk::SceneObject* RaycastController::Shoot() { return Shoot(layerMask); }

orbisk::SceneObject* RaycastController::Shoot(std::uint32_t layers) {
    if (MouseOverUI() || !canUseRay) return nullptr;
    ray = CameraRay(camera.Get(), GetEngine().GetInput().PointerPosition());
    auto hit = GetScene().Physics().Raycast(ray, kRayLength, layers);
    return hit ? &hit->collider->Owner() : nullptr;
}

Draggable* RaycastController::PieceOfSlotUnderFinger() {
    // A zero slotMask turns this lookup off, since no ray is cast.
    orbisk::SceneObject* hit = slotMask != 0 ? Shoot(slotMask) : nullptr;
    PlacementPoint* slot = hit ? hit->GetComponent<PlacementPoint>() : nullptr;
    Number* piece = slot ? slot->GetCurrentNumber() : nullptr;
    return piece ? piece->GetDraggable() : nullptr;
}

void RaycastController::ShootRayForUnlock() {
    if (orbisk::SceneObject* hit = Shoot())
        if (SlotLock* lock = hit->GetComponent<SlotLock>()) lock->OnPressed();
}

void RaycastController::ShootRayForDrag() {
    orbisk::SceneObject* hit = Shoot();
    if (!hit) {
        // Reached when the ray for pieces and locks hits nothing. The slot under the finger may
        // already own a piece whose collider is still elsewhere, so the piece is taken through its
        // slot.
        if (Draggable* arriving = PieceOfSlotUnderFinger()) arriving->Interact();
        return;
    }
    // Interact runs other code on this object. The reference lets the check after it notice if the
    // object is gone before hit is used again.
    orbisk::Ref<orbisk::SceneObject> target(hit);
    if (Draggable* handle = hit->GetComponent<Draggable>()) handle->Interact();
    if (!target) return;
    if (SlotLock* lock = hit->GetComponent<SlotLock>()) lock->OnPressed();
}

std::span<const orbisk::Operation> RaycastController::Operations() const {
    // Static storage keeps the returned span valid after the call.
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&RaycastController::SetCanUseRay>("SetCanUseRay"),
        orbisk::Op<&RaycastController::SetCantUseRay>("SetCantUseRay"),
    };
    return ops;
}
