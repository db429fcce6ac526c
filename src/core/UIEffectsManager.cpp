/*
 * Stacks the effects camera on the main camera through an operation that can be run by name, doing
 * nothing while either is absent.
 */
#include "core/UIEffectsManager.h"

#include "core/GameManager.h"

namespace Tavel::Core {

void UIEffectsManager::AssignToCamera() {
    orbisk::Camera* main = GameManager::Cam.Get();
    if (main && MyCam) main->AddToStack(*MyCam);
}

std::span<const orbisk::Operation> UIEffectsManager::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&UIEffectsManager::AssignToCamera>("AssignToCamera")};
    return ops;
}

} // namespace Tavel::Core
