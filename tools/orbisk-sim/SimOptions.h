#pragma once
// The simulator's command line.
//
//   orbisk-sim [--policy NAME[,NAME...]] [--seed N[,N...]] [--taps N] [--hours H] [--level-set game|FILE]
//              [--jobs N] [--out DIR] [--dt SECONDS] [--idle-step SECONDS] [--sample SECONDS]
//              [--assets DIR] [--data-dir DIR]
//
// Every policy plays every seed; each run writes DIR/<policy>-seed<N>.csv and .json.

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orbisk::sim {

/// What the simulator was asked to do.
struct SimOptions {
    std::vector<std::string> policies;
    std::vector<std::uint64_t> seeds;
    /// Taps a second of the players who wait for money, instead of their own way.
    std::optional<double> taps;
    double hours = 1;
    /// "game" for the game's own levels, otherwise a level file.
    std::string levelSet = "game";
    int jobs = 1;
    std::string out = "sim-out";
    float dt = 1.0f / 60.0f;
    float idleStep = 0.25f;
    double sampleSeconds = 5;
    std::optional<std::string> assetDir;
    /// Start the run from the saves in this folder (one run only).
    std::optional<std::string> dataDir;
    bool help = false;
};

/// Usage text.
std::string SimUsage();
/// Parses the arguments after the program name; the error is a one-line message.
tl::expected<SimOptions, std::string> ParseSimOptions(std::span<const char* const> args);

} // namespace orbisk::sim
