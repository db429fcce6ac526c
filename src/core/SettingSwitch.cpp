/*
 * Draws a shared flag as a knob and a tinted track, reading the flag afresh each frame so that a
 * change made elsewhere shows without any notification.
 */
#include "core/SettingSwitch.h"

#include "cref/Crefs.h"
#include "effects/GameSounds.h"
#include "effects/Heptic.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

bool SettingSwitch::IsOn() const { return !setting || setting->Value(); }

void SettingSwitch::Toggle() {
    if (!setting) return;
    setting->SetValue(!setting->Value());
    setting->SaveValue();
    // The press answers like any other; what was just switched off is already quiet for it.
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::CardPress);
    Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::SoftImpact);
}

void SettingSwitch::OnStart() { Show(true); }

void SettingSwitch::OnUpdate() { Show(false); }

void SettingSwitch::Show(bool snap) {
    const float goal = IsOn() ? kKnobTravel : -kKnobTravel;
    const float step = 2 * kKnobTravel / kKnobSeconds * GetEngine().GetClock().DeltaTime();
    // Clamping the goal to one step either side of the knob lands it exactly, without overshoot.
    // Crossing 84 units in 0.12 s is 700 units a second, so a 16 ms frame moves it at most 11.2.
    knobAt_ = snap ? goal : std::clamp(goal, knobAt_ - step, knobAt_ + step);
    if (orbisk::Transform* k = knob.Get()) k->SetLocalPosition({knobAt_, 0, 0});
    if (orbisk::UiImage* t = track.Get()) t->color = IsOn() ? onColor : offColor;
}
