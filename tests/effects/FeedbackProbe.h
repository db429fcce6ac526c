#pragma once
// What a test run played: a sound and a vibration recorder, published as the
// run's backends for as long as the probe lives.

#include "effects/HapticRecorder.h"
#include "effects/SoundRecorder.h"
#include "platform/engine/Engine.h"

#include <string>

namespace orbisk::testing {

struct FeedbackProbe {
    explicit FeedbackProbe(Engine& engine) {
        sounds.clock = &engine.GetClock();
        Tavel::Genericsystems::SoundBackend::instance = sounds;
        Tavel::Genericsystems::HapticBackend::instance = haptics;
    }
    /// The sounds of the moves, in order ("pickUp place"); payouts (a press bounces the lines) left out.
    std::string MoveSounds() const {
        std::string list;
        for (auto effect : sounds.Recent())
            if (effect != Tavel::Genericsystems::SoundEffect::Payout)
                list +=
                    (list.empty() ? "" : " ") + std::string(Tavel::Genericsystems::SoundEffectName(effect));
        return list;
    }
    /// The vibration played last ("soft", "refusal"), or "" for none.
    std::string LastHaptic() const {
        return haptics.lastPreset ? Tavel::Genericsystems::HapticPresetName(*haptics.lastPreset) : "";
    }

    Tavel::Genericsystems::SoundRecorder sounds;
    Tavel::Genericsystems::HapticRecorder haptics;
};

} // namespace orbisk::testing
