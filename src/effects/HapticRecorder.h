#pragma once
// A backend that vibrates nothing and remembers what it was asked: the
// desktop build and the headless runner have no motor, and tests want to
// see which taps the game played.

#include "effects/HapticBackend.h"

#include <optional>

namespace Tavel::Genericsystems {

/// Haptic backend that records requests.
class HapticRecorder : public HapticBackend {
public:
    /// The preset played last, if any.
    std::optional<HapticPreset> lastPreset;
    /// One-shot presets played.
    int presetCount = 0;
    /// True between a continuous start and its stop.
    bool continuousRunning = false;
    /// Continuous vibrations started while none ran.
    int continuousStarts = 0;
    /// Changes of a running continuous vibration.
    int continuousUpdates = 0;
    /// Stop requests, also those that found nothing running.
    int continuousStops = 0;
    /// What the latest continuous request asked for.
    float intensity = 0, sharpness = 0, duration = 0;

    /// Records a one-shot preset.
    void Play(HapticPreset preset) override;
    /// Records a start, or an update when one runs.
    void PlayContinuous(float intensity, float sharpness, float duration) override;
    /// Records a stop.
    void StopContinuous() override;
};

} // namespace Tavel::Genericsystems
