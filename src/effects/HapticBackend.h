#pragma once
// The phone's vibration motor as the game sees it: short preset taps and one
// continuous buzz. Each build brings its own backend (the browser's vibration
// call on the web, a recorder in tests and on desktop) and publishes it in
// `instance`; the game never calls a backend directly but goes through
// `Heptic`, which also honours the player's vibration setting.

#include "platform/object/Object.h"

namespace Tavel::Cref {
class CrefBOOL;
}

namespace Tavel::Genericsystems {

/// One-shot vibrations the device offers.
enum class HapticPreset {
    /// A light tap: a piece placed or merged, a slot or a card bought.
    SoftImpact,
    /// A firmer tap; also what a device without continuous vibration plays instead.
    MediumImpact,
    /// Two short knocks: a move the game does not take.
    Refusal,
};

/// The preset's name in state dumps: "soft", "medium" or "refusal".
const char* HapticPresetName(HapticPreset preset);

// Kept to three calls so that a new platform needs little to join: the web's
// vibration call, for one, knows only "buzz for n ms" and "stop".
/// Where haptic requests end up on this device.
class HapticBackend : public orbisk::Object {
public:
    /// The backend of this run; empty on a device without one (every request then does nothing).
    static inline orbisk::Ref<HapticBackend> instance;

    /// The player's vibration setting: false silences every new vibration. Without one, haptics are on.
    Tavel::Cref::CrefBOOL* hapticsEnabled = nullptr;

    /// True unless the player switched vibration off.
    bool Enabled() const;

    /// Plays a one-shot preset.
    virtual void Play(HapticPreset preset) = 0;
    /// Starts a continuous vibration of `duration` seconds; while one runs, changes it in place
    /// (new intensity and sharpness, in [0, 1], and `duration` counted from now). A device without
    /// continuous vibration plays the medium preset instead.
    virtual void PlayContinuous(float intensity, float sharpness, float duration) = 0;
    /// Stops the continuous vibration; harmless when none runs.
    virtual void StopContinuous() = 0;
};

} // namespace Tavel::Genericsystems
