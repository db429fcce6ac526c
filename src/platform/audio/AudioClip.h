#pragma once
// A short sound held in memory: mono 16-bit samples at one sample rate.
// Our effects are made by the synthesiser at start-up and handed to the
// audio device once, so a clip never changes after it is made.

#include <cstdint>
#include <vector>

namespace orbisk {

/// Mono 16-bit PCM samples and their rate.
struct AudioClip {
    /// Samples per second.
    int sampleRate = 22050;
    /// The samples, in [-32767, 32767].
    std::vector<std::int16_t> samples;

    /// Length in seconds.
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

} // namespace orbisk
