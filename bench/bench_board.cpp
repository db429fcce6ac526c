// The board refresh of the default level (colours, connections, dots, text
// points over every line) with a realistic board, and heap allocations per
// refresh (the goal is none).

#include "app/Game.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "AllocationCounter.h"
#include "TempDir.h"

namespace {

void BM_BoardRefresh(benchmark::State& state) {
    const orbisk::testing::TempDir dir("bench-board");
    orbisk::CommandLine cl;
    cl.dataDir = dir.Path().string();
    auto game = orbisk::Game::Start(cl);
    if (!game) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    for (int i = 0; i < 300; ++i) (*game)->Frame(1.0f / 60.0f);
    // Fill the first three slots of every line so every pass has work: runs, colours, dots.
    LineManager& lines = *LineManager::instance;
    for (auto& line : lines.GetLines())
        for (std::size_t i = 0; i < 3 && i < line->SlotCount(); ++i) {
            PlacementPoint* slot = line->Slot(i);
            Number* n =
                NumberManager::instance->SpawnNumber(slot->GetNumberParent(), static_cast<int>(i) + 1, true);
            slot->Occupy(n, false);
        }
    for (int i = 0; i < 60; ++i) (*game)->Frame(1.0f / 60.0f);
    lines.RunBoardRefresh(); // warm: tween slots exist from here on
    // In play a frame runs between refreshes and recycles the tweens a refresh
    // restarts; do the same, but time and count only the refresh.
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        lines.RunBoardRefresh();
        allocations += gAllocations.load() - before;
        state.PauseTiming();
        (*game)->Frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["allocs/refresh"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BoardRefresh);

} // namespace
