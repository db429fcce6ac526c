// One frame of the game once the level runs: time, and heap allocations per
// frame (the goal is none).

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

namespace {
std::atomic<long> gAllocations{0};
}

// Counting allocations means replacing the global operator new; g++ then
// warns that free() pairs with it, which is exactly what we mean.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Every line holds a connected run (its open first slot filled), so every frame pulses, beats and pays.
void FillEveryLine() {
    for (auto& line : LineManager::instance->GetLines()) {
        PlacementPoint* slot = line->Slot(0);
        if (slot->IsFull()) continue;
        Number* n = NumberManager::instance->SpawnNumber(slot->GetNumberParent(), 3, true);
        slot->Occupy(n, true);
        n->MoveToPlacementPoint();
    }
}

void BM_FrameOfTheLevel(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "orbisk-bench-frame";
    fs::remove_all(dir);
    orbisk::CommandLine cl;
    cl.headless = true;
    cl.dataDir = dir.string();
    auto game = orbisk::Game::Start(cl);
    if (!game) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    for (int i = 0; i < 300; ++i) (*game)->Frame(1.0f / 60.0f); // past the logo, into the level
    if (state.range(0) == 1) {
        FillEveryLine();
        // Warm up: a few beats and payouts so pools and texts have their steady size.
        for (int i = 0; i < 600; ++i) (*game)->Frame(1.0f / 60.0f);
    }
    const long before = gAllocations.load();
    for (auto _ : state) (*game)->Frame(1.0f / 60.0f);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
    fs::remove_all(dir);
}
// 0: the level as it starts; 1: every line paying.
BENCHMARK(BM_FrameOfTheLevel)->Arg(0)->Arg(1);

} // namespace
