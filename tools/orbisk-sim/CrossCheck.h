#pragma once
// The simulator held to the game. A player, seed and tapping rate play one of
// the game's levels in the simulator from a fresh start until the board is
// complete, keeping every pointer event of the finger as an input script;
// then `orbisk --headless` plays that script on the same level, seed, frame
// step and time of day for as many frames. The game's play log (the state
// dump's "play" key) must list the purchases the simulator made, in the same
// order, and the board must be complete within 2 % of the simulator's time.
// Any step of the simulator that played otherwise than the game's frames
// would show here as a purchase that failed, came later or came in another
// order.

#include "SimRun.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace orbisk::sim {

/// How far the game's time to the complete board may be from the simulator's, as a share of it.
inline constexpr double kCrossCheckTimeShare = 0.02;

/// What one level's cross-check found.
struct LevelCheck {
    int level = 0;
    /// Purchases as "slot 6", "speed 1", "add 2", in the order made.
    std::vector<std::string> simulated, played;
    /// Game seconds from the level's start to its complete board; negative: not complete in the run (which
    /// agrees only with not complete).
    double simulatedComplete = -1, playedComplete = -1;

    bool SamePurchases() const { return simulated == played; }
    bool CompleteInTime() const;
    bool Passed() const { return SamePurchases() && CompleteInTime(); }
    /// Index of the first purchase that differs, or -1.
    int FirstDifference() const;
    nlohmann::json Json() const;
};

/// The game's level files in order (assets' game.json "levels").
tl::expected<std::vector<std::filesystem::path>, std::string>
GameLevelFiles(const std::filesystem::path& assets);

/// Cross-checks `base` (policy, seed, taps, step, hours as the longest a level may take) on the game's level
/// `level` (from 1) with the game's binary `orbisk`; the script and the headless run's dump go into `out`.
/// The error is a one-line message (a run that could not be played, not a difference).
tl::expected<LevelCheck, std::string> CrossCheckLevel(const RunConfig& base, int level,
                                                      const std::string& orbisk,
                                                      const std::filesystem::path& out);

/// The game's binary built beside this program (build/PRESET/orbisk for build/PRESET/tools/orbisk-sim/).
std::string DefaultGameBinary();

} // namespace orbisk::sim
