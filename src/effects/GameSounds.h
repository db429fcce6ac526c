#pragma once
// The game's sound choices: what each effect sounds like, how loud it is
// played and how often it may play. The sounds are made by the engine's
// synthesiser from the recipes in GameSounds.cpp when the game starts.
//
// Every request goes to the run's SoundBackend. With the player's sound
// switched off nothing is played; an effect asked for again sooner than its
// minimum gap is left out (a busy board pays many times a second, and one
// coin sound every fifth of a second is what stays pleasant), and payouts
// step through a few pitches so that a run of them sounds like a tune.

#include "effects/SoundBackend.h"
#include "platform/audio/AudioClip.h"

namespace orbisk {
class AudioDevice;
}

namespace Tavel::Genericsystems {

class SoundRecorder;

/// Facade over the sound backend, and the recipes of the game's effects.
class GameSounds {
public:
    /// Plays `effect` unless sound is off or it played less than its minimum gap ago.
    static void Play(SoundEffect effect);
    /// Plays the merge that made a piece of `level`: the higher the piece, the higher the sound.
    static void PlayMerge(int level);
    /// The pitch of the merge that made a piece of `level`.
    static float MergePitch(int level);
    /// Shortest time between two plays of `effect`, seconds.
    static float MinimumGap(SoundEffect effect);
    /// The clip of `effect`, made from its recipe.
    static orbisk::AudioClip Make(SoundEffect effect);
    /// Makes every effect's clip, hands it to `device` and tells `recorder` its id (start-up only).
    static void LoadInto(orbisk::AudioDevice& device, SoundRecorder& recorder);
};

} // namespace Tavel::Genericsystems
