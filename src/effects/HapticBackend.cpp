/*
 * Maps presets to fixed names and reads the player's setting afresh on each query, so a switch
 * counts from the next request.
 */
#include "effects/HapticBackend.h"

#include "cref/Crefs.h"

namespace Tavel::Genericsystems {

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::SoftImpact:
        return "soft";
    case HapticPreset::MediumImpact:
        return "medium";
    case HapticPreset::Refusal:
        return "refusal";
    }
    return "unknown";
}

bool HapticBackend::Enabled() const { return !hapticsEnabled || hapticsEnabled->Value(); }

} // namespace Tavel::Genericsystems
