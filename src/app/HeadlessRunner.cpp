#include "app/HeadlessRunner.h"

#include "app/FrameLoop.h"
#include "app/Game.h"

#include <cmath>
#include <cstdio>

namespace orbisk {

namespace {

// Game time of a run that names neither frames nor seconds: past the logo, into the game.
constexpr double kDefaultSeconds = 4.0;

std::int64_t FramesToRun(const CommandLine& cl) {
    if (cl.frames) return *cl.frames;
    // A run of S seconds takes the frames whose time lies within S (a small
    // tolerance keeps 4 s at 1/60 s at exactly 240 frames).
    const double seconds = cl.seconds ? *cl.seconds : kDefaultSeconds;
    return static_cast<std::int64_t>(std::floor(seconds / cl.dt + 1e-3));
}

tl::expected<void, std::string> Run(const CommandLine& cl) {
    // The script is checked whole before the game starts, so a wrong one saves nothing.
    auto script = LoadScriptPlayer(cl);
    if (!script) return tl::unexpected(script.error());
    auto game = Game::Start(cl);
    if (!game) return tl::unexpected(game.error());
    FrameLoop loop(**game, std::move(*script), FramesToRun(cl));
    // The same step every frame, so a run repeats exactly.
    while (!loop.Finished())
        if (auto stepped = loop.Step(cl.dt); !stepped) return stepped;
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
