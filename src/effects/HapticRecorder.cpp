/*
 * Turns haptic requests into counters and last-seen values that can be read back.
 */
#include "effects/HapticRecorder.h"

namespace Tavel::Genericsystems {

void HapticRecorder::Play(HapticPreset preset) {
    lastPreset = preset;
    ++presetCount;
}

void HapticRecorder::PlayContinuous(float newIntensity, float newSharpness, float newDuration) {
    // Tested before the flag is set: two calls without a stop between them count one start and one
    // update.
    ++(continuousRunning ? continuousUpdates : continuousStarts);
    continuousRunning = true;
    intensity = newIntensity;
    sharpness = newSharpness;
    duration = newDuration;
}

void HapticRecorder::StopContinuous() {
    ++continuousStops;
    continuousRunning = false;
}

} // namespace Tavel::Genericsystems
