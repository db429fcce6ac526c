#pragma once
// Builder of the settings: the gear button at the right of the money bar, the
// sheet with the sound and vibration switches, and the help card
// (core/SettingsPanel, core/SettingSwitch).

#include "platform/scene/Scene.h"

namespace Tavel::Cref {
class CrefBOOL;
}

namespace orbisk {

/// Makes the settings on the game scene; the switches show and flip `sound` and `vibration`.
void BuildSettings(Scene& scene, Tavel::Cref::CrefBOOL* sound, Tavel::Cref::CrefBOOL* vibration);

} // namespace orbisk
