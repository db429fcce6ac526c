#pragma once
// The frame times a headless run plays. By default every frame lasts the
// command line's --dt, so a run repeats exactly and reads like a steady
// display. A browser tab is nothing like that: the page hands the game
// whatever time passed since its last animation frame, which on a loaded
// phone or under software WebGL swings between a 120 Hz display's 8 ms and a
// tenth of a second, and a tab that was hidden for a moment comes back with a
// stall of up to a second. `FrameTimes::Jittered` makes such a sequence from
// a seed, so faults that only show at the page's frame times can be played,
// and played again, without a browser.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/Random.h"

namespace orbisk {

/// How the frame times of a run are chosen.
enum class FrameTimeMode {
    /// Every frame the same step.
    fixed,
    /// A seeded mix of 8 to 100 ms frames, as a busy browser tab hands them out.
    jitter,
    /// The same mix and, now and then, a stall of 0.25 to 1 s, as a tab that was hidden gives.
    stalls,
};

/// The mode a command line names ("fixed", "jitter", "stalls"), if it names one.
std::optional<FrameTimeMode> ParseFrameTimeMode(std::string_view text);

/// An endless sequence of frame times, in seconds.
class FrameTimes {
public:
    /// Every frame lasts `dt`.
    static FrameTimes Fixed(float dt);
    /// Browser-like frame times drawn from `seed`; with `stalls`, long stalls come too.
    static FrameTimes Jittered(std::uint64_t seed, bool stalls);
    /// The sequence a mode asks for: `dt` for fixed runs, `seed` for the others.
    static FrameTimes Of(FrameTimeMode mode, float dt, std::uint64_t seed);

    /// The time of the next frame.
    float Next();

private:
    FrameTimes(FrameTimeMode mode, float dt, std::uint64_t seed) : mode_(mode), dt_(dt), random_(seed) {}

    FrameTimeMode mode_;
    float dt_;
    Random random_;
};

} // namespace orbisk
