// The renderer on a busy board: 300 lit pieces on 4 meshes, 60 world labels,
// a particle burst, a UI canvas with 40 rounded images and labels. Time per
// frame (CPU side plus the driver, finished with glFinish), and heap
// allocations per frame once warmed up (the goal is none). Needs a display:
// run under xvfb-run, where the driver is Mesa's software llvmpipe.

#include "platform/engine/Engine.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Multisampling.h"
#include "platform/render/ParticleBurst.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "../AllocationCounter.h"
#include "TempDir.h"

namespace {

using namespace orbisk;

void BuildBusyScene(Engine& engine) {
    Scene& scene = engine.GetScene();
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.AddComponent<Camera>().isMain = true;
    cam.GetTransform().SetPosition({0, 12, -6});
    cam.GetTransform().SetRotation(Quat::Euler({62, 0, 0}));
    const std::shared_ptr<const Mesh> meshes[] = {
        std::make_shared<Mesh>(Mesh::RoundedTile({0.9f, 0.3f, 0.9f}, 0.2f)),
        std::make_shared<Mesh>(Mesh::Cylinder(0.4f, 0.2f)), std::make_shared<Mesh>(Mesh::Box({1, 0.1f, 1})),
        std::make_shared<Mesh>(Mesh::Sphere(0.3f))};
    for (int i = 0; i < 300; ++i) {
        SceneObject& o = scene.CreateObject("piece");
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) * 0.5f - 3});
        o.AddComponent<MeshRenderer>(meshes[i % 4],
                                     Color{0.3f + 0.002f * static_cast<float>(i), 0.6f, 0.8f, 1});
        if (i % 5 == 0) {
            SceneObject& l = scene.CreateObject("label", &o);
            l.GetTransform().SetLocalPosition({0, 0.2f, 0});
            l.GetTransform().SetLocalEulerAngles({62, 0, 0});
            auto& label = l.AddComponent<TextLabel>(std::to_string(1 << (i % 12)));
            label.settings.box = {0.8f, 0.5f};
            label.settings.autoSize = true;
            label.settings.minFontSize = 0.1f;
            label.settings.maxFontSize = 0.5f;
        }
    }
    scene.CreateObject("sparks").AddComponent<ParticleBurst>(64).Emit(40);
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<UiCanvas>();
    for (int i = 0; i < 40; ++i) {
        SceneObject& e = scene.CreateObject("button", &canvas);
        e.AddComponent<UiRect>().AnchorAt(
            {0.1f + 0.2f * static_cast<float>(i % 5), 0.1f + 0.1f * static_cast<float>(i / 5)}, {180, 90});
        auto& image = e.AddComponent<UiImage>();
        image.cornerRadius = 30;
        image.outlineWidth = 4;
        e.AddComponent<TextLabel>("x" + std::to_string(i)).color = Color::Black();
    }
}

void BM_RenderBusyFrame(benchmark::State& state) {
    Engine engine;
    Window::Options options;
    options.visible = false;
    options.fitToMonitor = false;
    options.vsync = false;
    auto window = Window::Open(options, engine.GetInput());
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    engine.GetFonts().Atlas(); // whole before the first frame: the frames measured are steady ones
    auto renderer = Renderer::Create(engine.GetFonts());
    if (!renderer) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    BuildBusyScene(engine);
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0f / 60);
        (*renderer)->Render(engine);
    }
    glFinish();
    const long before = gAllocations.load();
    for (auto _ : state) {
        (*renderer)->Render(engine);
        glFinish();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["draws"] = (*renderer)->Stats().drawCalls;
    state.counters["glyphs"] = (*renderer)->Stats().glyphs;
}
// One fixed run: the window and GL context are made once (a GL driver need not survive re-initialising).
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

#include "app/Game.h"

namespace {

using namespace orbisk;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

std::unique_ptr<Window> OpenBenchWindow(Engine& engine, benchmark::State& state) {
    Window::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = false;
    options.fitToMonitor = false;
    options.vsync = false;
    auto window = Window::Open(options, engine.GetInput());
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return nullptr;
    }
    engine.GetScreen().SetSize(kWidth, kHeight);
    return std::move(*window);
}

// One whole frame of the game at 720x1280: update, draw, present, swap. Argument 0 draws as
// the game does on this driver (straight into the window, multisampling by the default
// choice); 1 draws the old way, into an offscreen 4x target resolved and copied to the window.
void BM_DefaultLevelFrame(benchmark::State& state) {
    const orbisk::testing::TempDir dir("bench-render");
    CommandLine cl;
    cl.dataDir = dir.Path().string();
    auto game = Game::Start(cl);
    if (!game) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    Engine& engine = (*game)->GetEngine();
    auto window = OpenBenchWindow(engine, state);
    if (!window) return;
    RenderOptions options;
    options.samples = state.range(0) == 0 ? SamplesFor(MsaaChoice::Auto, CurrentDriverName(), 1.0f) : 4;
    options.offscreen = state.range(0) != 0;
    engine.GetFonts().Atlas();
    auto renderer = Renderer::Create(engine.GetFonts(), options);
    if (!renderer) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    for (int i = 0; i < 300; ++i) (*game)->Frame(1.0f / 60); // past the logo
    auto frame = [&] {
        (*game)->Frame(1.0f / 60);
        (*renderer)->Render(engine);
        (*renderer)->Present(kWidth, kHeight);
        window->SwapBuffers();
        glFinish();
    };
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    state.counters["draws"] = (*renderer)->Stats().drawCalls;
    state.counters["samples"] = (*renderer)->Samples();
    state.counters["triangles"] = (*renderer)->Stats().meshTriangles;
    state.counters["instances"] = (*renderer)->Stats().meshInstances;
}
BENCHMARK(BM_DefaultLevelFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->MeasureProcessCPUTime();

// The floor on the same driver: clear the screen and swap.
void BM_ClearAndSwap(benchmark::State& state) {
    Engine engine;
    auto window = OpenBenchWindow(engine, state);
    if (!window) return;
    auto frame = [&] {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.1f, 0.2f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->SwapBuffers();
        glFinish();
    };
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->Iterations(300)->MeasureProcessCPUTime();

} // namespace
