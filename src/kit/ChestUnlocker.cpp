/*
 * Keeps the fill as a fraction from 0 to 1 that drives the text, the lid angle and the open test.
 */
#include "kit/ChestUnlocker.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Tavel::Genericsystems {

std::string ChestUnlocker::GetUnlockerText() {
    if (UnlockStateControl()) return "Open!";
    // Rounding down keeps 100% from showing early: 0.999 reads as 99%.
    return "Hold to open " + std::to_string(static_cast<int>(std::floor(progress_ * 100.0f))) + "%";
}

void ChestUnlocker::UnlockUpdate() {
    // A frame of 0.03 s with 1.5 s to hold adds 0.02; a hold time of zero or less fills the chest
    // in one step.
    const float step = holdSeconds > 0 ? GetEngine().GetClock().DeltaTime() / holdSeconds : 1.0f;
    progress_ = std::min(progress_ + step, 1.0f);
    if (orbisk::Transform* hinge = lid.Get()) hinge->SetLocalEulerAngles({kLidPeekDegrees * progress_, 0, 0});
}

void ChestUnlocker::OnUnlock() {
    holding_ = false;
    if (orbisk::Transform* hinge = lid.Get())
        GetEngine().GetTweens().LocalRotate(*hinge, orbisk::Vec3{kLidOpenDegrees, 0, 0}, kLidSwing);
}

} // namespace Tavel::Genericsystems
