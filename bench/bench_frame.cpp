// One frame of the game once the level runs: time, and heap allocations per
// frame (the goal is none); and the frames in which every line pays at once,
// with the save files they write.

#include "app/Game.h"
#include "economy/MoneyComponent.h"
#include "input/PlayerController.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "AllocationCounter.h"
#include "BenchLevels.h"
#include "TempDir.h"

namespace {

void BM_FrameOfTheLevel(benchmark::State& state) {
    const orbisk::testing::TempDir dir("bench-frame");
    orbisk::CommandLine cl;
    cl.headless = true;
    cl.dataDir = dir.Path().string();
    auto game = orbisk::Game::Start(cl);
    if (!game) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    for (int i = 0; i < 300; ++i) (*game)->Frame(1.0f / 60.0f); // past the logo, into the level
    if (state.range(0) == 1) {
        orbisk::bench::FillEveryLine();
        // Warm up: a few beats and payouts so pools and texts have their steady size.
        for (int i = 0; i < 600; ++i) (*game)->Frame(1.0f / 60.0f);
    }
    const long before = gAllocations.load();
    for (auto _ : state) (*game)->Frame(1.0f / 60.0f);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}
// 0: the level as it starts; 1: every line paying.
BENCHMARK(BM_FrameOfTheLevel)->Arg(0)->Arg(1);

double Money() {
    PlayerController* player = PlayerController::instance.Get();
    MoneyComponent* wallet = player ? player->GetMoneyComp() : nullptr;
    return wallet ? wallet->GetCurrentMoney() : 0.0;
}

// Only the frames in which money comes in are timed: every line holds a run, so each of them is a
// frame in which all five lines pay. Wall time, because the save files a payout writes are part of
// its cost.
void BM_PayoutFrame(benchmark::State& state) {
    const orbisk::testing::TempDir dir("bench-payout");
    orbisk::CommandLine cl;
    cl.headless = true;
    cl.dataDir = dir.Path().string();
    long writes = 0;
    orbisk::DataFolder::Options folder;
    folder.afterWrite = [&writes] { ++writes; };
    auto game = orbisk::Game::Start(cl, std::move(folder));
    if (!game) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    for (int i = 0; i < 300; ++i) (*game)->Frame(1.0f / 60.0f);
    orbisk::bench::FillEveryLine();
    for (int i = 0; i < 600; ++i) (*game)->Frame(1.0f / 60.0f);
    long allocations = 0, payoutWrites = 0;
    for (auto _ : state) {
        for (int guard = 0; guard < 100000; ++guard) {
            const double before = Money();
            const long allocsBefore = gAllocations.load();
            const long writesBefore = writes;
            const auto start = std::chrono::steady_clock::now();
            (*game)->Frame(1.0f / 60.0f);
            const auto end = std::chrono::steady_clock::now();
            if (!(Money() > before)) continue;
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            allocations += gAllocations.load() - allocsBefore;
            payoutWrites += writes - writesBefore;
            break;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / n);
    state.counters["writes/frame"] = benchmark::Counter(static_cast<double>(payoutWrites) / n);
}
BENCHMARK(BM_PayoutFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
