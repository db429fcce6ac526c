/*
 * Forwards presses to the tap hint and computes how a raised speed decays and how high it may go,
 * both relative to the default speed.
 */
#include "economy/TapTapSpeedHandler.h"

#include "cref/Crefs.h"
#include "economy/UI_TapToSpeedUp.h"
#include "platform/engine/Engine.h"

void TapTapSpeedHandler::CallRevealUI() {
    if (UI_TapToSpeedUp* hint = tapHint.Get()) hint->Hide();
}

void TapTapSpeedHandler::DecreaseSpeed() {
    if (!currentSpeed || !defaultSpeed || currentSpeed->Value() == defaultSpeed->Value()) return;
    currentSpeed->SetValue(currentSpeed->Value() - 5.0f * GetEngine().GetClock().DeltaTime());
    // A frame's step can overshoot: 5.02 less 0.08 gives 4.94, so a default of 5 is put back
    // exactly and the equality test above then ends the decay.
    if (currentSpeed->Value() < defaultSpeed->Value()) currentSpeed->SetValue(defaultSpeed->Value());
}

float TapTapSpeedHandler::MaxSpeed() const { return defaultSpeed ? 3.0f * defaultSpeed->Value() : 0.0f; }
