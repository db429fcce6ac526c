#pragma once
// The runner's command line.
//
//   orbisk [--headless] [--data-dir DIR] [--assets DIR] [--seconds S | --frames N]
//          [--dt SECONDS] [--frame-times fixed|jitter|stalls] [--seed N] [--dump-state FILE|-] [--screenshot
//          FILE]
//          [--script FILE] [--level FILE] [--now SECONDS] [--hand] [--msaa auto|on|off] [--scale S]
//          [--import-save FILE]

#include "app/FrameTimes.h"
#include "platform/render/Multisampling.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orbisk {

/// What the player or a test asked the runner to do.
struct CommandLine {
    bool headless = false;
    bool help = false;
    /// Shows the recording hand that follows the pointer, for recordings of play with a mouse.
    bool hand = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetDir;
    /// Where the fonts are read from instead of the folder the build put them in.
    std::optional<std::string> fontDir;
    std::optional<double> seconds;
    std::optional<std::int64_t> frames;
    float dt = 1.0f / 60.0f;
    /// Headless runs: every frame --dt long, or browser-like frame times drawn from --seed.
    FrameTimeMode frameTimes = FrameTimeMode::fixed;
    std::uint64_t seed = 0;
    std::optional<std::string> dumpState; // "-" is standard output
    /// Window runs: render --frames N (default 1) at a fixed step, save frame N as a PNG, exit.
    std::optional<std::string> screenshot;
    /// Timed input events, played into any run the command line starts.
    std::optional<std::string> script;
    /// A level file played instead of the game's own levels.
    std::optional<std::string> level;
    /// A save code file that replaces the saves in the data folder before the game starts (checked whole
    /// first: a code the game refuses replaces nothing and the run stops).
    std::optional<std::string> importSave;
    /// The time of day at start, in seconds since 1970; it then runs with game time.
    /// Without it the game reads the system clock.
    std::optional<double> now;
    /// Window runs: multisampling forced on or off; by default on only on a GPU on an ordinary-density
    /// screen.
    MsaaChoice msaa = MsaaChoice::Auto;
    /// Window runs: draw this many pixels per window pixel (scaled to the window when shown); default 1.
    std::optional<float> scale;
};

/// Usage text, one option per line.
std::string UsageText();
/// Parses the arguments after the program name; the error is a one-line message.
tl::expected<CommandLine, std::string> ParseCommandLine(std::span<const char* const> args);

} // namespace orbisk
