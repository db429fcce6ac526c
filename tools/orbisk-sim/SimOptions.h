#pragma once
// The simulator's command line.
//
//   orbisk-sim [--policy NAME[,NAME...]] [--seed N[,N...]] [--taps N] [--hours H] [--level-set game|FILE]
//              [--jobs N] [--out DIR] [--dt SECONDS] [--idle-step SECONDS] [--sample SECONDS]
//              [--assets DIR] [--data-dir DIR]
//   orbisk-sim --cross-check [--policy ...] [--seed ...] [--taps N] [--levels L[,L...]] [--hours H]
//              [--orbisk PATH] [--out DIR] [--assets DIR] [--dt SECONDS] [--idle-step SECONDS]
//
// Every policy plays every seed; each run writes DIR/<policy>-seed<N>.csv and .json. The cross-check plays
// each policy and seed on each of the game's levels L (from 1) until its board is complete, then plays the
// same moves through `orbisk --headless` and compares the two (CrossCheck.h).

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
    /// Hold the simulator to the game on the levels below instead of playing runs.
    bool crossCheck = false;
    /// The cross-check's levels: positions in the game's level list, from 1.
    std::vector<int> levels;
    /// The game's binary for the cross-check; by default the one built beside this program.
    std::optional<std::string> orbisk;
    bool help = false;
};

/// Usage text.
std::string SimUsage();
/// Parses the arguments after the program name; the error is a one-line message.
tl::expected<SimOptions, std::string> ParseSimOptions(std::span<const char* const> args);

} // namespace orbisk::sim
