/*
 * Hides the hint with a shrink tween and brings it back through a coroutine that every new hide
 * restarts.
 */
#include "economy/UI_TapToSpeedUp.h"

#include "platform/engine/Engine.h"

void UI_TapToSpeedUp::Hide() {
    if (root)
        GetEngine()
            .GetTweens()
            .Scale(*root.Object(), orbisk::Vec3::Zero(), 0.2f)
            .OnComplete(orbisk::Callback::Of<&UI_TapToSpeedUp::Deactivate>(*this));
    // The pending wait is stopped before a new one starts, so presses at 0 s and 2 s bring the
    // hint back once, at 5 s, and not at 3 s.
    revealCor.Stop();
    revealCor = StartRoutine(CallToReveal());
}

void UI_TapToSpeedUp::Deactivate() { root.SetActive(false); }

orbisk::Routine UI_TapToSpeedUp::CallToReveal() {
    co_await orbisk::WaitSeconds{3.0f};
    Reveal();
}

void UI_TapToSpeedUp::Reveal() {
    if (!root) return;
    root.SetActive(true);
    GetEngine().GetTweens().Scale(*root.Object(), orbisk::Vec3::One(), 0.3f);
}
