#pragma once
// Builder of the settings: the gear button at the right of the money bar, the
// sheet with the sound and vibration switches, the statistics card, the save
// buttons, the help card and the question an import asks
// (core/SettingsPanel, core/SettingSwitch, core/StatsCard).

#include "platform/scene/Scene.h"

class LastingLayer;
class SaveExchange;

namespace Tavel::Cref {
class CrefBOOL;
class CrefDOUBLE;
} // namespace Tavel::Cref

namespace orbisk {

/// What the settings show and work on.
struct SettingsParts {
    /// The switches show and flip these.
    Tavel::Cref::CrefBOOL* sound = nullptr;
    Tavel::Cref::CrefBOOL* vibration = nullptr;
    /// The statistics card reads these (either may be missing).
    const LastingLayer* lasting = nullptr;
    const Tavel::Cref::CrefDOUBLE* levelEarnings = nullptr;
    /// The save buttons' work (none: they say the run cannot move saves).
    SaveExchange* saves = nullptr;
};

/// Makes the settings on the game scene.
void BuildSettings(Scene& scene, const SettingsParts& parts);

} // namespace orbisk
