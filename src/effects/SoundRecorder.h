#pragma once
// The backend every run has: it remembers what was played (tests and the
// state dump read it) and passes each sound on to the audio device when the
// run has one. Headless runs and test machines have none, so there the
// recorder is all there is: the game plays silently and can still be
// checked for what it would have played.

#include "effects/SoundBackend.h"
#include "platform/audio/AudioDevice.h"

#include <array>
#include <optional>
#include <vector>

namespace Tavel::Genericsystems {

/// Sound backend that records requests and forwards them to an optional device.
class SoundRecorder : public SoundBackend {
public:
    /// How many of the latest effects it keeps in order.
    static constexpr int kRecent = 8;

    /// The device that plays for real; none in headless runs.
    orbisk::AudioDevice* output = nullptr;
    /// The device's clip of each effect (from GameSounds::LoadInto); -1 for none.
    std::array<orbisk::SoundId, kSoundEffectCount> clips = NoClips();

    /// The effect played last, if any.
    std::optional<SoundEffect> last;
    /// Sounds played, all effects together.
    int count = 0;
    /// The pitch the last sound played at (1 as made).
    float lastPitch = 1.0f;

    /// Records the effect and plays its clip on the device.
    void Play(SoundEffect effect, float gain, float pitch) override;
    /// The latest effects, oldest first (at most kRecent; it allocates, for dumps).
    std::vector<SoundEffect> Recent() const;

private:
    static constexpr std::array<orbisk::SoundId, kSoundEffectCount> NoClips() {
        std::array<orbisk::SoundId, kSoundEffectCount> a{};
        for (orbisk::SoundId& id : a) id = -1;
        return a;
    }

    std::array<SoundEffect, kRecent> recent_{};
};

} // namespace Tavel::Genericsystems
