#include "app/FrameLoop.h"

#include "app/StateDump.h"

#include <algorithm>

namespace orbisk {

FrameLoop::FrameLoop(Game& game, std::optional<ScriptPlayer> script, std::optional<std::int64_t> frameLimit)
    : game_(&game), script_(std::move(script)), frameLimit_(frameLimit) {}

tl::expected<void, std::string> FrameLoop::Step(float dt) {
    Engine& engine = game_->GetEngine();
    if (script_) {
        // The clock adds the frame's step (at most its longest step) before the frame
        // runs: the events due by then go in first, so the frame sees them.
        const Clock& clock = engine.GetClock();
        const double step = std::clamp(dt, 0.0f, clock.MaximumDeltaTime());
        auto applied = script_->BeforeFrame(engine, clock.Time() + step);
        if (!applied) return applied;
    }
    game_->Frame(dt);
    ++frames_;
    return {};
}

tl::expected<void, std::string> FrameLoop::Finish(const CommandLine& cl) {
    if (!cl.dumpState) return {};
    return WriteStateDump(DumpState(*game_), *cl.dumpState);
}

} // namespace orbisk
