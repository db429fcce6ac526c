#pragma once
// One simulated run: a fresh game (or one started from the saves in a given
// data folder) played by one named player for some game hours, faster than
// real time. The player acts only through the finger; the run samples the
// money, income, purchases and board for the CSV and watches every game
// second for dead ends.
//
// The run plays the game's own frames of `dt`, from the logo on. Where only
// the pulse moves (nobody touches the screen, no tap bounce plays or waits,
// the board is not complete) it takes one frame that stands for several
// (Clock::BeginFrame), never past the frame on which the player looks next
// or the run samples: the pulse counts its beats from the phase's path and
// times its holds in game time, so such a frame pays what its frames would
// and the clock reads the same after it. Each long frame checks that what
// the lines pay did not change across it (the summary's "long_frames"); a
// change would mean the long frame could have paid otherwise, and the tests
// hold it at zero. The same player, seed and taps thus play the same game
// as a headless run of the same frames, which the cross-check holds it to.

#include "RunLog.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orbisk {
class Game;
}

namespace orbisk::sim {

/// What one run plays.
struct RunConfig {
    std::string policy = "greedy";
    std::uint64_t seed = 1;
    /// Game hours from the moment the level appears.
    double hours = 1;
    /// A level file to play instead of the game's own levels.
    std::optional<std::string> levelFile;
    std::optional<std::string> assetDir;
    /// Start from the saves in this folder (it is played on and kept); without it, a fresh folder is used
    /// and removed afterwards.
    std::optional<std::string> dataDir;
    /// The game's frame step: a phone's 60 frames a second, as the headless runner plays by default.
    float dt = 1.0f / 60.0f;
    /// The longest frame of an idle stretch, in whole frames of `dt` (at most `dt`: none).
    float idleStep = 0.25f;
    /// Players who wait for money tap this many times a second meanwhile instead of their own way.
    std::optional<double> tapsPerSecond;
    /// End the run a few game seconds after the first board is complete (or at `hours`).
    bool untilComplete = false;
    /// Keep every pointer event of the finger as a headless input script (RunOutput::script).
    bool recordScript = false;
    /// Game seconds between CSV rows.
    double sampleSeconds = 5;
    /// How long a dead end or a quiet span must last to be reported.
    double spanSeconds = 300;
};

/// The time of day a run starts at (seconds since 1970); it runs on with game time, so a run repeats.
inline constexpr double kRunStartTime = 1.7e9;

/// What a run produced.
struct RunOutput {
    std::string csv;
    nlohmann::json summary;
    /// The finger's pointer events as an input script for `orbisk --headless` (with `recordScript`).
    nlohmann::json script = nlohmann::json::array();
    /// Frames of `dt` the run stood for, from the game's start: a headless run of as many ends with it.
    std::int64_t gameFrames = 0;
    /// The game's own play log at the end (PlayLog::Json).
    nlohmann::json play;
};

/// Plays the start of `game` (the logo) in frames of `dt` until its level is on the screen, and the level's
/// first frame; the error is a one-line message.
tl::expected<void, std::string> PlayUntilLevel(Game& game, float dt = 1.0f / 60.0f);

/// Plays one run; the error is a one-line message.
tl::expected<RunOutput, std::string> PlayRun(const RunConfig& config);

/// The file stem of a run's outputs: "greedy-seed3", "greedy-taps3-seed3".
std::string RunName(const RunConfig& config);

} // namespace orbisk::sim
