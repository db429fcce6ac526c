#include "effects/GameSounds.h"

#include "effects/SoundRecorder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Synth.h"

#include <array>
#include <span>

namespace Tavel::Genericsystems {

namespace {

using orbisk::ToneLayer;
using orbisk::Waveform;

// Notes used below, Hz.
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kC6 = 1046.5f, kE6 = 1318.5f, kG6 = 1568.0f,
                kB6 = 1975.5f, kC7 = 2093.0f;

// A quick rising blip: the piece lifts.
constexpr ToneLayer kPickUp[] = {
    {Waveform::Sine, 0, 0.07f, 600, 900, 0.5f, 0.003f, 30},
    {Waveform::Triangle, 0, 0.04f, 1200, 1800, 0.1f, 0.002f, 40},
};
// A soft wooden tock with a click on top: the piece lands.
constexpr ToneLayer kPlace[] = {
    {Waveform::Triangle, 0, 0.12f, 330, 220, 0.6f, 0.002f, 28},
    {Waveform::Noise, 0, 0.012f, 1, 1, 0.12f, 0.001f, 200},
};
// Two notes a fifth apart with a sparkle: something new was made.
constexpr ToneLayer kMerge[] = {
    {Waveform::Sine, 0, 0.22f, kC5, kC5, 0.45f, 0.004f, 14},
    {Waveform::Sine, 0.07f, 0.26f, kG5, kG5, 0.4f, 0.004f, 12},
    {Waveform::Sine, 0.07f, 0.2f, 2 * kG5, 2 * kG5, 0.12f, 0.004f, 18},
};
// A small high coin: played often, so short and light.
constexpr ToneLayer kPayout[] = {
    {Waveform::Sine, 0, 0.16f, kE6, kE6, 0.35f, 0.002f, 24},
    {Waveform::Sine, 0.03f, 0.14f, kB6, kB6, 0.2f, 0.002f, 26},
};
// A rising arpeggio: the board grew.
constexpr ToneLayer kPurchase[] = {
    {Waveform::Triangle, 0, 0.16f, kC5, kC5, 0.4f, 0.003f, 16},
    {Waveform::Triangle, 0.06f, 0.16f, kE5, kE5, 0.4f, 0.003f, 16},
    {Waveform::Triangle, 0.12f, 0.16f, kG5, kG5, 0.4f, 0.003f, 16},
    {Waveform::Triangle, 0.18f, 0.3f, kC6, kC6, 0.45f, 0.003f, 10},
};
// Two low, falling buzzes: "no".
constexpr ToneLayer kRefusal[] = {
    {Waveform::Square, 0, 0.09f, 196, 165, 0.35f, 0.004f, 10},
    {Waveform::Square, 0.12f, 0.11f, 185, 155, 0.35f, 0.004f, 10},
};
// A bright press: the card took the money.
constexpr ToneLayer kCardPress[] = {
    {Waveform::Triangle, 0, 0.08f, 440, 660, 0.45f, 0.002f, 25},
    {Waveform::Noise, 0, 0.01f, 1, 1, 0.1f, 0.001f, 200},
};

// A fanfare: a major arpeggio climbing two octaves to a held chord with a shimmer on top.
constexpr ToneLayer kLevelComplete[] = {
    {Waveform::Triangle, 0, 0.18f, kC5, kC5, 0.4f, 0.004f, 10},
    {Waveform::Triangle, 0.1f, 0.18f, kE5, kE5, 0.4f, 0.004f, 10},
    {Waveform::Triangle, 0.2f, 0.18f, kG5, kG5, 0.4f, 0.004f, 10},
    {Waveform::Triangle, 0.3f, 0.9f, kC6, kC6, 0.45f, 0.006f, 3},
    {Waveform::Sine, 0.3f, 0.9f, kE6, kE6, 0.25f, 0.006f, 3},
    {Waveform::Sine, 0.3f, 0.9f, 2 * kG5, 2 * kG5, 0.2f, 0.006f, 3},
    {Waveform::Sine, 0.45f, 0.5f, kB6, kB6, 0.08f, 0.01f, 6},
};
// A whoosh upward: off to the next board.
constexpr ToneLayer kNextLevel[] = {
    {Waveform::Sine, 0, 0.35f, 300, 1200, 0.4f, 0.01f, 8},
    {Waveform::Noise, 0, 0.25f, 1, 1, 0.08f, 0.02f, 10},
    {Waveform::Triangle, 0.25f, 0.2f, kG5, kG5, 0.35f, 0.004f, 12},
};
// A shower of coins climbing the chord into a bright ring: a big payment lands in the money.
constexpr ToneLayer kCollect[] = {
    {Waveform::Sine, 0, 0.1f, kE6, kE6, 0.3f, 0.002f, 30},
    {Waveform::Sine, 0.05f, 0.1f, kG6, kG6, 0.3f, 0.002f, 30},
    {Waveform::Sine, 0.1f, 0.1f, kB6, kB6, 0.3f, 0.002f, 30},
    {Waveform::Sine, 0.15f, 0.3f, kC7, kC7, 0.35f, 0.002f, 12},
    {Waveform::Triangle, 0.15f, 0.3f, kC6, kC6, 0.25f, 0.004f, 10},
    {Waveform::Noise, 0, 0.2f, 1, 1, 0.05f, 0.002f, 25},
};

struct Recipe {
    std::span<const ToneLayer> layers;
    /// How loud the effect is played.
    float gain;
    /// Shortest time between two plays, seconds.
    float minimumGap;
};

// By SoundEffect, in its order. Payouts are the quietest and the most spaced out: they are the
// sound of a busy board.
constexpr std::array<Recipe, kSoundEffectCount> kRecipes = {{
    {kPickUp, 0.5f, 0.05f},
    {kPlace, 0.6f, 0.05f},
    {kMerge, 0.7f, 0.05f},
    {kPayout, 0.35f, 0.2f},
    {kPurchase, 0.7f, 0.05f},
    {kRefusal, 0.5f, 0.15f},
    {kCardPress, 0.6f, 0.05f},
    {kLevelComplete, 0.8f, 1.0f},
    {kNextLevel, 0.7f, 0.3f},
    {kCollect, 0.7f, 0.05f},
}};

// Pitches a run of payouts steps through: the root, third and fifth of a major chord.
constexpr float kPayoutPitches[] = {1.0f, 1.26f, 1.498f, 1.26f};

// A merge climbs a major scale with the level it makes, an octave over the first seven levels and
// no higher after that, so the top pieces ring without turning shrill.
constexpr float kMergeSteps[] = {1.0f, 1.122f, 1.26f, 1.335f, 1.498f, 1.682f, 1.888f, 2.0f};

const Recipe& RecipeOf(SoundEffect effect) { return kRecipes[static_cast<std::size_t>(effect)]; }

} // namespace

float GameSounds::MinimumGap(SoundEffect effect) { return RecipeOf(effect).minimumGap; }

orbisk::AudioClip GameSounds::Make(SoundEffect effect) { return orbisk::Synthesize(RecipeOf(effect).layers); }

float GameSounds::MergePitch(int level) {
    constexpr int top = static_cast<int>(std::size(kMergeSteps)) - 1;
    // The first merge makes a 1 (from two 0s): it plays the recipe as made.
    const int step = level < 1 ? 0 : (level - 1 > top ? top : level - 1);
    return kMergeSteps[static_cast<std::size_t>(step)];
}

void GameSounds::PlayMerge(int level) {
    SoundBackend* backend = SoundBackend::instance.Get();
    if (!backend || !backend->Enabled()) return;
    const double now = backend->Now();
    if (now - backend->LastPlayed(SoundEffect::Merge) < MinimumGap(SoundEffect::Merge)) return;
    backend->NotePlayed(SoundEffect::Merge, now);
    backend->Play(SoundEffect::Merge, RecipeOf(SoundEffect::Merge).gain, MergePitch(level));
}

void GameSounds::Play(SoundEffect effect) {
    SoundBackend* backend = SoundBackend::instance.Get();
    if (!backend || !backend->Enabled()) return;
    const double now = backend->Now();
    if (now - backend->LastPlayed(effect) < MinimumGap(effect)) return;
    float pitch = 1.0f;
    if (effect == SoundEffect::Payout) {
        constexpr int steps = static_cast<int>(std::size(kPayoutPitches));
        pitch = kPayoutPitches[static_cast<std::size_t>(backend->Plays(effect) % steps)];
    }
    backend->NotePlayed(effect, now);
    backend->Play(effect, RecipeOf(effect).gain, pitch);
}

void GameSounds::LoadInto(orbisk::AudioDevice& device, SoundRecorder& recorder) {
    for (int i = 0; i < kSoundEffectCount; ++i)
        recorder.clips[static_cast<std::size_t>(i)] = device.Add(Make(static_cast<SoundEffect>(i)));
}

} // namespace Tavel::Genericsystems
