#pragma once
// Builder of the first-launch guide: its canvas, the hand drawn from
// rounded shapes, the ghost piece and the ripple, and the guide that moves
// them (core/TutorialGuide).

#include "platform/scene/Scene.h"

namespace Tavel::Cref {
class CrefINT;
}
class UI_TapToSpeedUp;

namespace orbisk {

/// Makes the guide on the game scene; `progress` (the shared variable "tutorialStep") is its saved
/// step. Without it the guide shows nothing. `tapHint`, the game's tap hint, waits while the guide points.
void BuildGuide(Scene& scene, Tavel::Cref::CrefINT* progress, UI_TapToSpeedUp* tapHint);

} // namespace orbisk
