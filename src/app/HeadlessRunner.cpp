#include "app/HeadlessRunner.h"

#include "app/Game.h"
#include "app/InputScript.h"
#include "app/StateDump.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace orbisk {

namespace {

std::int64_t FramesToRun(const CommandLine& cl) {
    if (cl.frames) return *cl.frames;
    // A run of S seconds takes the frames whose time lies within S (a small
    // tolerance keeps 4 s at 1/60 s at exactly 240 frames).
    double seconds = cl.seconds ? *cl.seconds : 4.0;
    return static_cast<std::int64_t>(std::floor(seconds / cl.dt + 1e-3));
}

} // namespace

int RunHeadless(const CommandLine& cl) {
    // The script is checked whole before the game starts, so a wrong one saves nothing.
    auto loaded = LoadScriptPlayer(cl);
    if (!loaded) {
        std::fprintf(stderr, "orbisk: %s\n", loaded.error().c_str());
        return 1;
    }
    std::optional<ScriptPlayer> script = std::move(*loaded);
    auto game = Game::Start(cl);
    if (!game) {
        std::fprintf(stderr, "orbisk: %s\n", game.error().c_str());
        return 1;
    }
    const std::int64_t frames = FramesToRun(cl);
    Engine& engine = (*game)->GetEngine();
    for (std::int64_t i = 0; i < frames; ++i) {
        if (script) {
            // The clock adds the frame's step before the frame runs: events due by then go in first.
            auto applied = script->BeforeFrame(engine, engine.GetClock().Time() + cl.dt);
            if (!applied) {
                std::fprintf(stderr, "orbisk: %s\n", applied.error().c_str());
                return 1;
            }
        }
        (*game)->Frame(cl.dt);
    }
    if (!cl.dumpState) return 0;
    if (auto written = WriteStateDump(DumpState(**game), *cl.dumpState); !written) {
        std::fprintf(stderr, "orbisk: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}

} // namespace orbisk
