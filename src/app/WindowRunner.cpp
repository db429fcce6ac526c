#include "app/WindowRunner.h"

#include "app/Game.h"
#include "app/InputScript.h"
#include "app/StateDump.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/gl/Window.h"
#include "platform/time/FrameTimer.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace orbisk {

namespace {

struct Session {
    std::unique_ptr<Game> game;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

tl::expected<Session, std::string> Open(const CommandLine& cl, const Window::Options& options) {
    Session s;
    auto game = Game::Start(cl);
    if (!game) return tl::unexpected(game.error());
    s.game = std::move(*game);
    Engine& engine = s.game->GetEngine();
    // Fonts load before the first frame, so no frame waits on the disk.
    if (auto fonts = engine.GetFonts().Preload(); !fonts)
        std::fprintf(stderr, "orbisk: %s (text stays blank)\n", fonts.error().c_str());
    auto window = Window::Open(options, engine.GetInput());
    if (!window) return tl::unexpected(window.error());
    s.window = std::move(*window);
    auto renderer = Renderer::Create(engine.GetFonts());
    if (!renderer) return tl::unexpected(renderer.error());
    s.renderer = std::move(*renderer);
    return s;
}

// The end of a run: the state dump if one was asked for; the exit code.
int WriteDumpIfAsked(const CommandLine& cl, Game& game) {
    if (!cl.dumpState) return 0;
    if (auto written = WriteStateDump(DumpState(game), *cl.dumpState); !written) {
        std::fprintf(stderr, "orbisk: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}

int RunScreenshot(const CommandLine& cl) {
    // A hidden window of exactly the phone size: the picture does not depend on the monitor.
    Window::Options options;
    options.fitToMonitor = false;
    options.visible = false;
    options.vsync = false;
    // A script plays into the screenshot run too, so a picture can show the game mid-play.
    // It is checked whole before the game starts, so a wrong one saves nothing.
    auto loaded = LoadScriptPlayer(cl);
    if (!loaded) {
        std::fprintf(stderr, "orbisk: %s\n", loaded.error().c_str());
        return 1;
    }
    std::optional<ScriptPlayer> script = std::move(*loaded);
    auto session = Open(cl, options);
    if (!session) {
        std::fprintf(stderr, "orbisk: %s\n", session.error().c_str());
        return 1;
    }
    Engine& engine = session->game->GetEngine();
    const std::int64_t frames = cl.frames ? *cl.frames : 1;
    double renderSeconds = 0;
    for (std::int64_t i = 0; i < frames; ++i) {
        session->window->PollEvents();
        if (script)
            if (auto applied = script->BeforeFrame(engine, engine.GetClock().Time() + cl.dt); !applied) {
                std::fprintf(stderr, "orbisk: %s\n", applied.error().c_str());
                return 1;
            }
        session->game->Frame(cl.dt);
        const auto start = std::chrono::steady_clock::now();
        session->renderer->Render(engine);
        renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (frames == 0) session->renderer->Render(engine);
    if (auto saved = SaveScreenshot(*session->renderer, *cl.screenshot); !saved) {
        std::fprintf(stderr, "orbisk: %s\n", saved.error().c_str());
        return 1;
    }
    const RenderStats& stats = session->renderer->Stats();
    std::printf(
        "screenshot %s: %dx%d, %lld frames, %.2f ms per frame to record, %d draw calls, %dx multisampling\n",
        cl.screenshot->c_str(), engine.GetScreen().Width(), engine.GetScreen().Height(),
        static_cast<long long>(frames),
        frames > 0 ? renderSeconds * 1000.0 / static_cast<double>(frames) : 0.0, stats.drawCalls,
        session->renderer->Samples());
    return WriteDumpIfAsked(cl, *session->game);
}

int RunInteractive(const CommandLine& cl) {
    auto session = Open(cl, Window::Options{});
    if (!session) {
        std::fprintf(stderr, "orbisk: %s\n", session.error().c_str());
        return 1;
    }
    Engine& engine = session->game->GetEngine();
    Window& window = *session->window;
    FrameTimer timer;
    std::int64_t frame = 0;
    while (!window.ShouldClose() && (!cl.frames || frame < *cl.frames)) {
        window.PollEvents();
        engine.GetScreen().SetSize(window.DrawableWidth(), window.DrawableHeight());
        session->game->Frame(timer.NextDelta());
        session->renderer->Render(engine);
        session->renderer->Present(window.DrawableWidth(), window.DrawableHeight());
        window.SwapBuffers();
        timer.WaitForFrameRate(engine.GetClock().TargetFrameRate());
        ++frame;
    }
    return WriteDumpIfAsked(cl, *session->game);
}

} // namespace

int RunWindow(const CommandLine& cl) { return cl.screenshot ? RunScreenshot(cl) : RunInteractive(cl); }

} // namespace orbisk
