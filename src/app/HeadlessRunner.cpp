#include "app/HeadlessRunner.h"

#include "app/FrameLoop.h"
#include "app/FrameTimes.h"
#include "app/Game.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace orbisk {

namespace {

// Game time of a run that names neither frames nor seconds: past the logo, into the game.
constexpr double kDefaultSeconds = 4.0;

// The frame limit of a run; none when it ends on game time instead (a run of varying frame times).
std::optional<std::int64_t> FramesToRun(const CommandLine& cl) {
    if (cl.frames) return *cl.frames;
    if (cl.frameTimes != FrameTimeMode::fixed) return std::nullopt;
    // A run of S seconds takes the frames whose time lies within S (a small
    // tolerance keeps 4 s at 1/60 s at exactly 240 frames).
    const double seconds = cl.seconds ? *cl.seconds : kDefaultSeconds;
    return static_cast<std::int64_t>(std::floor(seconds / cl.dt + 1e-3));
}

// True once a run without a frame limit has played its seconds of game time.
bool SecondsPlayed(const CommandLine& cl, Game& game) {
    const double seconds = cl.seconds ? *cl.seconds : kDefaultSeconds;
    return game.GetEngine().GetClock().Time() >= seconds;
}

tl::expected<void, std::string> Run(const CommandLine& cl) {
    // The script is checked whole before the game starts, so a wrong one saves nothing.
    auto script = LoadScriptPlayer(cl);
    if (!script) return tl::unexpected(script.error());
    auto game = Game::Start(cl);
    if (!game) return tl::unexpected(game.error());
    const std::optional<std::int64_t> frames = FramesToRun(cl);
    FrameLoop loop(**game, std::move(*script), frames);
    // The same step every frame, or browser-like steps from the seed: either way a run repeats exactly.
    FrameTimes times = FrameTimes::Of(cl.frameTimes, cl.dt, cl.seed);
    while (frames ? !loop.Finished() : !SecondsPlayed(cl, **game))
        if (auto stepped = loop.Step(times.Next()); !stepped) return stepped;
    return loop.Finish(cl);
}

} // namespace

int RunHeadless(const CommandLine& cl) {
    if (auto ran = Run(cl); !ran) {
        std::fprintf(stderr, "orbisk: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}

} // namespace orbisk
