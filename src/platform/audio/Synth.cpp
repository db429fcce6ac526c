#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace orbisk {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The mix peaks here, a little under full scale, so no sample ever clips.
constexpr double kHeadroom = 0.9;
// Every layer fades in and out over at least this long, so no layer clicks at its edges.
constexpr double kEdgeSeconds = 0.002;
constexpr std::uint32_t kNoiseSeed = 0x2545F491u;

double Wave(Waveform wave, double phase, std::uint32_t& noise) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Waveform::Sine:
        return std::sin(kTwoPi * cycle);
    case Waveform::Triangle:
        return 1.0 - 4.0 * std::fabs(cycle - 0.5);
    case Waveform::Square:
        // The first three odd harmonics: the square's buzz without its harsh top.
        return (std::sin(kTwoPi * cycle) + std::sin(3 * kTwoPi * cycle) / 3 +
                std::sin(5 * kTwoPi * cycle) / 5) *
               0.8;
    case Waveform::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<double>(noise) / 2147483647.5 - 1.0;
    }
    return 0;
}

// Loudness of a layer `t` seconds into it with `left` seconds to go: a linear rise, an exponential
// fall, and a closing edge that reaches silence on the layer's last sample.
double Envelope(const ToneLayer& layer, double t, double left) {
    const double attack = std::max<double>(layer.attack, kEdgeSeconds);
    double level = t < attack ? t / attack : std::exp(-layer.decay * (t - attack));
    if (left < kEdgeSeconds) level *= std::max(left, 0.0) / kEdgeSeconds;
    return level;
}

void AddLayer(const ToneLayer& layer, int sampleRate, std::vector<double>& mix) {
    const double length = std::max<double>(layer.duration, 0);
    const auto first = static_cast<std::size_t>(std::max<double>(layer.start, 0) * sampleRate);
    const auto count = static_cast<std::size_t>(length * sampleRate);
    const double from = std::max<double>(layer.fromHz, 1), to = std::max<double>(layer.toHz, 1);
    std::uint32_t noise = kNoiseSeed;
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double left = static_cast<double>(count - 1 - i) / sampleRate;
        const double hz = from * std::pow(to / from, length > 0 ? t / length : 0);
        mix[first + i] += layer.gain * Envelope(layer, t, left) * Wave(layer.wave, phase, noise);
        phase += hz / sampleRate;
    }
}

} // namespace

AudioClip Synthesize(std::span<const ToneLayer> layers, int sampleRate) {
    AudioClip clip;
    clip.sampleRate = sampleRate > 0 ? sampleRate : kSynthSampleRate;
    double end = 0;
    for (const ToneLayer& layer : layers)
        end =
            std::max(end, static_cast<double>(std::max(layer.start, 0.0f) + std::max(layer.duration, 0.0f)));
    std::vector<double> mix(static_cast<std::size_t>(end * clip.sampleRate), 0.0);
    for (const ToneLayer& layer : layers) AddLayer(layer, clip.sampleRate, mix);
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    // Quiet mixes keep their level; loud ones are brought down to the headroom.
    const double scale = 32767.0 * (peak > kHeadroom ? kHeadroom / peak : 1.0);
    clip.samples.reserve(mix.size());
    for (double s : mix) clip.samples.push_back(static_cast<std::int16_t>(std::lround(s * scale)));
    return clip;
}

} // namespace orbisk
