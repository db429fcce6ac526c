// What the tween service costs per frame on a busy board, and proof that a
// warmed-up frame allocates nothing: a merge wave runs hundreds of scale and
// move tweens at once, on phones where a hitch in the allocator shows.

#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Every allocation of the program goes through here so that a benchmark can
// tell whether its frames allocated. The only global state we allow ourselves,
// and only in this benchmark program.
std::atomic<std::uint64_t> g_allocations{0};

} // namespace

// These are the program's own allocation pair: new takes from malloc and
// delete gives back to free. g++ sees through the inlining and mistakes that
// for freeing a `new`ed pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort(); // the game runs without exceptions; out of memory ends it
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using orbisk::Ease;
using orbisk::Engine;
using orbisk::SceneObject;
using orbisk::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

std::vector<SceneObject*> MakePieces(Engine& engine, int count) {
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < count; ++i) pieces.push_back(&engine.GetScene().CreateObject("piece"));
    return pieces;
}

// One frame's tween step with 500 tweens running: half scale, half world move.
void BM_Update500Running(benchmark::State& state) {
    Engine engine;
    auto pieces = MakePieces(engine, 500);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const float f = static_cast<float>(i);
        // Long enough that none finishes while we measure.
        if (i % 2 == 0)
            engine.GetTweens().Scale(*pieces[i], 1.0f + f * 0.01f, 1e6f).SetEase(Ease::OutBack);
        else
            engine.GetTweens().Move(*pieces[i], Vec3{f, 2.0f, -f}, 1e6f);
    }
    engine.Frame(kFrame); // first update captures the start values
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        engine.GetClock().BeginFrame(kFrame);
        engine.GetTweens().Update();
    }
    const std::uint64_t allocations = g_allocations.load() - before;
    if (engine.GetTweens().ActiveCount() != 500) state.SkipWithError("tweens ended while measuring");
    if (allocations != 0) state.SkipWithError("updating running tweens allocated");
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["tweens/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 500.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Update500Running)->Unit(benchmark::kMicrosecond);

// Steady churn: every frame 100 short tweens start (each with a completion)
// and as many finish, as on a board where pieces keep merging. Once the pool
// has grown, starting, running and finishing must not allocate.
class Counter : public orbisk::Component {
public:
    void Done() { ++done; }
    std::uint64_t done = 0;
};

void BM_StartAndFinishChurn(benchmark::State& state) {
    Engine engine;
    auto pieces = MakePieces(engine, 100);
    auto& counter = pieces[0]->AddComponent<Counter>();
    orbisk::Tweens& tweens = engine.GetTweens();
    auto frame = [&] {
        for (SceneObject* p : pieces)
            tweens.Scale(*p, 1.2f, 2 * kFrame).OnComplete(orbisk::Callback::Of<&Counter::Done>(counter));
        engine.Frame(kFrame);
    };
    for (int i = 0; i < 10; ++i) frame(); // warm the pool up
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) frame();
    const std::uint64_t allocations = g_allocations.load() - before;
    if (allocations != 0) state.SkipWithError("a steady-state frame allocated");
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["active"] = static_cast<double>(tweens.ActiveCount());
    benchmark::DoNotOptimize(counter.done);
}
BENCHMARK(BM_StartAndFinishChurn)->Unit(benchmark::kMicrosecond);

} // namespace
