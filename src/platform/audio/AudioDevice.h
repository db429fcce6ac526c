#pragma once
// Where sound is played: the engine's face of the sound card.
//
// Clips are handed over once, at start-up, and are played by their id from
// then on. A device does not make a sound before it is started, and it is
// started on the player's first touch (the engine does this), because a
// browser lets a page play sound only after a gesture. A device that finds
// no sound card stays silent, and playing on it does nothing: headless runs
// and test machines have none.

#include "platform/audio/AudioClip.h"

namespace orbisk {

/// Identifies a clip handed to a device; negative for none.
using SoundId = int;

/// An audio output that plays short clips, several at once.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Takes a copy of `clip` for playing later; returns its id (clips may be added before the start).
    virtual SoundId Add(const AudioClip& clip) = 0;
    /// Opens the output, if it is not open yet; true when it plays. Tried once: a device without
    /// a sound card does not look for one again at every touch.
    virtual bool Start() = 0;
    /// True once the output is open and playing.
    virtual bool Started() const = 0;
    /// True once a start found no output: the device stays silent for the rest of the run.
    virtual bool Silent() const { return false; }
    /// Plays clip `id` at `gain` (0 to 1) and `pitch` (1 is as made); nothing before the start.
    virtual void Play(SoundId id, float gain, float pitch) = 0;
    /// Wakes an output the platform has put to sleep (a page's audio before its first gesture).
    virtual void Resume() {}
};

} // namespace orbisk
