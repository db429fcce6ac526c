// The production line's physics with 300 live objects on the belts and in the
// cart: one whole frame of the default level with them, and one fixed step of
// the solver and the trigger volumes alone, beside a frame of the default level
// with every line paying and the line as play leaves it. Each reports heap
// allocations per call (the goal is none). Read them as ratios to the plain
// frame: docs/architecture.md keeps the latest figures.

#include "app/Game.h"
#include "conveyor/ConveyorManager.h"
#include "conveyor/ConveyorObject.h"
#include "conveyor/ConveyorObjectSpawer.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ObjectPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "BenchLevels.h"
#include "TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kObjects = 300;

std::unique_ptr<orbisk::Game> StartLevel(const orbisk::testing::TempDir& dir) {
    orbisk::CommandLine cl;
    cl.headless = true;
    cl.dataDir = dir.Path().string();
    auto game = orbisk::Game::Start(cl);
    if (!game) return nullptr;
    for (int i = 0; i < 300; ++i) (*game)->Frame(kFrame); // past the logo, into the level
    return std::move(*game);
}

// Stacks of objects over the belts and the cart, two lanes wide, from all three templates, up to
// `count` of them: twenty columns from over the spawn point towards the cart.
int PlaceObjects(int count) {
    ConveyorObjectSpawer* spawner = ConveyorManager::instance->conveyorObjectSpawer.Get();
    const orbisk::Vec3 from = spawner->spawnPoint->Position();
    int placed = 0;
    for (int layer = 0; placed < count; ++layer)
        for (int column = 0; column < 20 && placed < count; ++column)
            for (int lane = 0; lane < 2 && placed < count; ++lane) {
                const orbisk::Vec3 at{from.x - 0.5f + 0.45f * static_cast<float>(column),
                                      1.6f + 0.45f * static_cast<float>(layer),
                                      from.z - 0.22f + 0.44f * static_cast<float>(lane)};
                orbisk::ObjectPool& pool = *spawner->conveyorObjects[static_cast<std::size_t>(placed % 3)];
                pool.Take(at);
                ++placed;
            }
    return placed;
}

// Objects in play, counted by their pools (without allocating).
int LiveObjects() {
    std::size_t live = 0;
    for (const auto& pool : ConveyorManager::instance->conveyorObjectSpawer->conveyorObjects)
        live += pool->LiveCount();
    return static_cast<int>(live);
}

// Grows every pool by `spare` copies waiting to be taken, as a long session grows them: the
// game's own spawner then takes copies that exist instead of building them.
void GrowPools(std::size_t spare) {
    std::vector<orbisk::SceneObject*> taken;
    for (const auto& pool : ConveyorManager::instance->conveyorObjectSpawer->conveyorObjects) {
        taken.clear();
        for (std::size_t i = 0; i < spare; ++i) taken.push_back(&pool->Take({0, -100, 0}));
        for (orbisk::SceneObject* o : taken) pool->Give(*o);
    }
}

// Tops the load up to kObjects and lets it land, a few times, as frames send objects on.
void Load(orbisk::Game& game) {
    GrowPools(kObjects);
    for (int round = 0; round < 10; ++round) {
        PlaceObjects(kObjects - LiveObjects());
        for (int i = 0; i < 20; ++i) game.Frame(kFrame);
    }
    PlaceObjects(kObjects - LiveObjects());
}

void BM_LevelFrame(benchmark::State& state) {
    const orbisk::testing::TempDir dir("bench-conveyor-frame");
    auto game = StartLevel(dir);
    if (!game) return state.SkipWithError("the game did not start");
    orbisk::bench::FillEveryLine();
    for (int i = 0; i < 600; ++i) game->Frame(kFrame); // pools and texts reach their steady size
    const long before = gAllocations.load();
    for (auto _ : state) game->Frame(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameWith300Objects(benchmark::State& state) {
    const orbisk::testing::TempDir dir("bench-conveyor-loaded");
    auto game = StartLevel(dir);
    if (!game) return state.SkipWithError("the game did not start");
    orbisk::bench::FillEveryLine();
    for (int i = 0; i < 600; ++i) game->Frame(kFrame);
    Load(*game);
    long topUpAllocations = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        game->Frame(kFrame);
        if (LiveObjects() >= kObjects - 10) continue;
        // Objects that reached a cart or the destroyer are replaced, off the clock and off the count.
        state.PauseTiming();
        const long start = gAllocations.load();
        PlaceObjects(kObjects - LiveObjects());
        topUpAllocations += gAllocations.load() - start;
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before - topUpAllocations) /
                           static_cast<double>(state.iterations()));
    state.counters["live objects"] = LiveObjects();
}
BENCHMARK(BM_LevelFrameWith300Objects)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep300Objects(benchmark::State& state) {
    const orbisk::testing::TempDir dir("bench-conveyor-step");
    auto game = StartLevel(dir);
    if (!game) return state.SkipWithError("the game did not start");
    orbisk::bench::FillEveryLine();
    Load(*game);
    orbisk::Scene& scene = game->GetEngine().GetScene();
    const float dt = game->GetEngine().GetClock().FixedDeltaTime();
    const int live = LiveObjects();
    const long before = gAllocations.load();
    for (auto _ : state) scene.Physics().Step(dt, scene);
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
    state.counters["live objects"] = live;
}
BENCHMARK(BM_PhysicsStep300Objects)->Unit(benchmark::kMicrosecond);

} // namespace
