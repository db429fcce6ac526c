#pragma once
// One simulated run: a fresh game (or one started from the saves in a given
// data folder) played by one named player for some game hours at a fixed
// frame step, faster than real time. The player acts only through the
// finger; the run samples the money, income, purchases and board for the
// CSV and watches every game second for dead ends.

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
    /// The frame step while something happens: a phone's 60 frames a second. At 1/30 a finger's hold and
    /// a tap's bounce end up to a frame late, and a greedy player buys its last slot some 8% later.
    float dt = 1.0f / 60.0f;
    /// The longest step of an idle stretch (nobody touching, no tap bounce playing); never below `dt`.
    /// Only the pulse runs then, and no step is long enough to slip past a beat: milestones stay within
    /// a few tenths of a second of a run at `dt` throughout, in about two thirds of the time.
    float idleStep = 0.25f;
    /// Game seconds between CSV rows.
    double sampleSeconds = 5;
    /// How long a dead end or a quiet span must last to be reported.
    double spanSeconds = 300;
};

/// What a run produced.
struct RunOutput {
    std::string csv;
    nlohmann::json summary;
};

/// Plays the start of `game` (the logo) until its level is on the screen; the error is a one-line message.
tl::expected<void, std::string> PlayUntilLevel(Game& game);

/// Plays one run; the error is a one-line message.
tl::expected<RunOutput, std::string> PlayRun(const RunConfig& config);

/// The file stem of a run's outputs: "greedy-seed3".
std::string RunName(const RunConfig& config);

} // namespace orbisk::sim
