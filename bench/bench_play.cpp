// Ten minutes of scripted play on the default level, as a player's session
// goes: a tap four times a second, a card or slot purchase every second and
// a tray drag every ten. Counted are the heap allocations of every frame
// after the level's first second (the goal is none in any of them); the
// script's own work before each frame, aiming the finger, is left out.

#include "app/Game.h"
#include "app/InputScript.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "TempDir.h"

namespace {

constexpr double kPlaySeconds = 600;
constexpr float kStep = 1.0f / 60.0f;
// The logo takes three seconds; the level's first second is when its pools and texts take their size.
constexpr double kCountFrom = 4.0;

std::string At(double t) { return std::to_string(t); }

// The reliability soak's pattern of events, for kPlaySeconds.
std::string SessionScript() {
    constexpr int kLockSlots[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 21, 22, 23, 24};
    std::string text = "[";
    int k = 0;
    for (double t = 3.5; t < kPlaySeconds - 1; t += 0.25) {
        ++k;
        std::string events;
        if (k % 40 == 0) {
            const int tray = 25 + (k / 40) % 4, slot = (k / 40) % 25;
            events = "{\"t\": " + At(t) + ", \"down\": {\"slot\": " + std::to_string(tray) + "}}," +
                     "{\"t\": " + At(t + 0.1) + ", \"move\": {\"slot\": " + std::to_string(slot) + "}}," +
                     "{\"t\": " + At(t + 0.2) + ", \"up\": {\"slot\": " + std::to_string(slot) + "}}";
        } else if (k % 4 == 0) {
            const int kind = (k / 4) % 3;
            if (kind == 0) events = "{\"t\": " + At(t) + ", \"card\": {\"name\": \"speed\"}}";
            if (kind == 1) events = "{\"t\": " + At(t) + ", \"card\": {\"name\": \"add\"}}";
            if (kind == 2)
                events = "{\"t\": " + At(t) +
                         ", \"buy\": {\"slot\": " + std::to_string(kLockSlots[(k / 12) % 20]) + "}}";
        } else {
            events = "{\"t\": " + At(t) + ", \"tap\": {}}";
        }
        text += (text.size() > 1 ? "," : "") + events;
    }
    return text + "]";
}

void BM_TenMinutesOfPlay(benchmark::State& state) {
    const orbisk::testing::TempDir dir("bench-play");
    const std::filesystem::path scriptFile = dir.Path() / "session.json";
    std::ofstream(scriptFile) << SessionScript();
    long framesCounted = 0, framesAllocating = 0, allocations = 0, most = 0;
    for (auto _ : state) {
        orbisk::CommandLine cl;
        cl.headless = true;
        cl.dataDir = (dir.Path() / "data").string();
        cl.script = scriptFile.string();
        auto game = orbisk::Game::Start(cl);
        auto script = orbisk::LoadScriptPlayer(cl);
        if (!game || !script) {
            state.SkipWithError(!game ? game.error().c_str() : script.error().c_str());
            return;
        }
        orbisk::ScriptPlayer& player = **script;
        orbisk::Engine& engine = (*game)->GetEngine();
        const orbisk::Clock& clock = engine.GetClock();
        while (clock.Time() < kPlaySeconds) {
            // As the runners' frame loop does: the events due by the coming frame go in first.
            const double step = std::clamp(kStep, 0.0f, clock.MaximumDeltaTime());
            if (auto applied = player.BeforeFrame(engine, clock.Time() + step); !applied) {
                state.SkipWithError(applied.error().c_str());
                return;
            }
            const long before = gAllocations.load();
            (*game)->Frame(kStep);
            if (clock.Time() < kCountFrom) continue;
            const long made = gAllocations.load() - before;
            ++framesCounted;
            allocations += made;
            framesAllocating += made > 0 ? 1 : 0;
            most = std::max(most, made);
        }
    }
    state.counters["frames"] = static_cast<double>(framesCounted);
    state.counters["allocating_frames"] = static_cast<double>(framesAllocating);
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["most_in_a_frame"] = static_cast<double>(most);
}
BENCHMARK(BM_TenMinutesOfPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
