// How the game's own costs grow with the board: starting a level whose board
// save has every slot bought, and a frame of that board without a payout and
// with every line paying. Boards of 100 to 1000 slots in lines of ten; the
// per-slot figures should stay flat as the board grows.

#include "BenchLevels.h"

#include "app/Game.h"
#include "board/LineManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A fresh game on a level of `slots` slots, every one of them bought; null (and the benchmark
// skipped) when it does not start.
std::unique_ptr<orbisk::Game> StartBoard(benchmark::State& state, const std::filesystem::path& dir,
                                         int slots) {
    const std::filesystem::path level = dir / "level.json";
    if (!std::filesystem::exists(level)) orbisk::bench::WriteBoardLevel(level, slots);
    const std::filesystem::path data = dir / "data";
    std::filesystem::remove_all(data);
    orbisk::bench::WriteBoughtBoard(data, slots);
    orbisk::CommandLine cl;
    cl.headless = true;
    cl.dataDir = data.string();
    cl.level = level.string();
    auto game = orbisk::Game::Start(cl);
    if (!game) {
        state.SkipWithError(game.error().c_str());
        return nullptr;
    }
    return std::move(*game);
}

// Start-up of the level: reading the level and game data, then the frames from the switch to the
// game scene until the level's board exists (the logo's frames before it are left out).
void BM_LevelLoad(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    const orbisk::testing::TempDir dir("bench-board-size");
    for (auto _ : state) {
        const auto start = Clock::now();
        auto game = StartBoard(state, dir.Path(), slots);
        if (!game) return;
        double seconds = Seconds(start, Clock::now());
        orbisk::Engine& engine = game->GetEngine();
        bool loading = false;
        for (int i = 0; i < 2000 && !LineManager::instance.Get(); ++i) {
            const int sceneBefore = engine.ActiveSceneIndex();
            const auto before = Clock::now();
            game->Frame(kStep);
            const auto after = Clock::now();
            loading = loading || engine.ActiveSceneIndex() != sceneBefore;
            if (loading) seconds += Seconds(before, after);
        }
        // The level's first frame: every component's first start.
        const auto before = Clock::now();
        game->Frame(kStep);
        seconds += Seconds(before, Clock::now());
        state.SetIterationTime(seconds);
    }
    state.counters["per_slot"] =
        benchmark::Counter(static_cast<double>(slots),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelLoad)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(700)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Arg 0: slots; arg 1: 0 for an empty board (no payout ever), 1 for every line paying.
void BM_BoardFrame(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    const orbisk::testing::TempDir dir("bench-board-size");
    auto game = StartBoard(state, dir.Path(), slots);
    if (!game || !orbisk::bench::PlayIntoLevel(*game)) return;
    for (int i = 0; i < 120; ++i) game->Frame(kStep);
    if (state.range(1) == 1) orbisk::bench::FillEveryLine();
    for (int i = 0; i < 600; ++i) game->Frame(kStep);
    for (auto _ : state) game->Frame(kStep);
    state.counters["per_slot"] =
        benchmark::Counter(static_cast<double>(slots),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardFrame)
    ->ArgNames({"slots", "paying"})
    ->ArgsProduct({{100, 200, 400, 700, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
