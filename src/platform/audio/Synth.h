#pragma once
// The game's sounds are not files: each is a few layered tones described as
// data (a wave, a pitch glide, an envelope) and rendered into a clip when
// the game starts. A layer starts at its own time within the clip, so a
// chime or a little arpeggio is a list of layers.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <span>

namespace orbisk {

/// The shape of a layer's wave.
enum class Waveform {
    Sine,
    Triangle,
    /// A square softened by leaving out its sharpest edges (it still buzzes, but gently).
    Square,
    /// White noise from a fixed seed: clicks and rattles that sound the same every run.
    Noise,
};

/// One voice of a sound.
struct ToneLayer {
    Waveform wave = Waveform::Sine;
    /// When the layer starts, seconds from the start of the clip.
    float start = 0;
    /// How long it sounds, seconds (its envelope reaches silence at the end).
    float duration = 0.1f;
    /// Pitch at its start and at its end, Hz; the glide between is exponential, as the ear hears pitch.
    float fromHz = 440, toHz = 440;
    /// Peak loudness, 0 to 1.
    float gain = 0.5f;
    /// Rise time to the peak, seconds.
    float attack = 0.004f;
    /// How fast it dies away after the peak: the level falls by e every 1/decay seconds.
    float decay = 12;
};

/// Sample rate of the game's clips: plenty for short effects, and light to hold.
inline constexpr int kSynthSampleRate = 22050;

/// Renders the layers, mixed, into one clip as long as the latest layer; the mix is kept inside full scale.
AudioClip Synthesize(std::span<const ToneLayer> layers, int sampleRate = kSynthSampleRate);

} // namespace orbisk
