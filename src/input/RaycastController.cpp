#include "input/RaycastController.h"

#include "core/GameManager.h"
#include "input/Draggable.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiCanvas.h"
#include "progression/UnlockSystem.h"

orbisk::Ray CameraRay(orbisk::Vec2 screen) {
    if (orbisk::Camera* cam = GameManager::Cam.Get()) return cam->ScreenPointToRay(screen);
    return orbisk::Ray{{0, 100, 0}, {0, -1, 0}};
}

bool RaycastController::MouseOverUI() {
    return orbisk::IsPointerOverUi(GetScene(), GetEngine().GetInput().PointerPosition(), canvases_);
}

orbisk::SceneObject* RaycastController::Shoot() {
    if (MouseOverUI() || !canUseRay) return nullptr;
    ray = CameraRay(GetEngine().GetInput().PointerPosition());
    auto hit = GetScene().Physics().Raycast(ray, kRayLength, layerMask);
    return hit ? &hit->collider->Owner() : nullptr;
}

void RaycastController::ShootRayForUnlock() {
    if (orbisk::SceneObject* hit = Shoot())
        if (UnlockSystem* lock = hit->GetComponent<UnlockSystem>()) lock->OnPressed();
}

void RaycastController::ShootRayForDrag() {
    orbisk::SceneObject* hit = Shoot();
    if (!hit) return;
    orbisk::Ref<orbisk::SceneObject> target(hit);
    if (Draggable* handle = hit->GetComponent<Draggable>()) handle->Interact();
    if (!target) return;
    if (UnlockSystem* lock = hit->GetComponent<UnlockSystem>()) lock->OnPressed();
}

std::span<const orbisk::Operation> RaycastController::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&RaycastController::SetCanUseRay>("SetCanUseRay"),
        orbisk::Op<&RaycastController::SetCantUseRay>("SetCantUseRay"),
    };
    return ops;
}
