#include "app/WindowRunner.h"

#include "app/FrameLoop.h"
#include "app/Game.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/gl/Window.h"
#include "platform/time/FrameTimer.h"

#ifdef ORBISK_HAS_SOUND
#include "platform/audio/OpenAlDevice.h"
#endif

#include <chrono>
#include <cmath>
#include <cstdio>

namespace orbisk {

namespace {

// Frames a screenshot run draws when the command line names no number.
constexpr std::int64_t kScreenshotFrames = 1;

struct Session {
    std::unique_ptr<Game> game;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    float scale = 1.0f;
};

// The game's screen: the drawable at the run's drawing scale.
void FitScreen(Session& s, int drawableWidth, int drawableHeight) {
    Screen& screen = s.game->GetEngine().GetScreen();
    screen.SetPixelsPerPoint((s.window ? s.window->PixelRatio() : 1.0f) * s.scale);
    screen.SetSize(static_cast<int>(std::lround(static_cast<float>(drawableWidth) * s.scale)),
                   static_cast<int>(std::lround(static_cast<float>(drawableHeight) * s.scale)));
}

// Frames go straight into the window unless they must not: multisampled, drawn at another size
// than the window, or read back for a picture.
RenderOptions RenderOptionsFor(const CommandLine& cl, const Window& window, float scale) {
    RenderOptions options;
    options.samples = SamplesFor(cl.msaa, CurrentDriverName(), window.PixelRatio());
    options.offscreen = cl.screenshot.has_value() || scale != 1.0f;
    return options;
}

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
    s.scale = cl.scale.value_or(1.0f);
    s.window->SetPointerScale(s.scale);
    auto renderer = Renderer::Create(engine.GetFonts(), RenderOptionsFor(cl, *s.window, s.scale));
    if (!renderer) return tl::unexpected(renderer.error());
    s.renderer = std::move(*renderer);
    return s;
}

tl::expected<void, std::string> RunScreenshot(const CommandLine& cl) {
    // A hidden window of exactly the phone size: the picture does not depend on the monitor.
    Window::Options options;
    options.fitToMonitor = false;
    options.visible = false;
    options.vsync = false;
    // A script plays into the screenshot run too, so a picture can show the game mid-play.
    // It is checked whole before the game starts, so a wrong one saves nothing.
    auto script = LoadScriptPlayer(cl);
    if (!script) return tl::unexpected(script.error());
    auto session = Open(cl, options);
    if (!session) return tl::unexpected(session.error());
    Engine& engine = session->game->GetEngine();
    FitScreen(*session, options.width, options.height);
    FrameLoop loop(*session->game, std::move(*script), cl.frames ? *cl.frames : kScreenshotFrames);
    double renderSeconds = 0;
    while (!loop.Finished()) {
        session->window->PollEvents();
        // The headless run's fixed step, so the picture shows what a headless run dumps.
        if (auto stepped = loop.Step(cl.dt); !stepped) return stepped;
        const auto start = std::chrono::steady_clock::now();
        session->renderer->Render(engine);
        renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const std::int64_t frames = loop.Frames();
    if (frames == 0) session->renderer->Render(engine);
    if (auto saved = SaveScreenshot(*session->renderer, *cl.screenshot); !saved) return saved;
    const RenderStats& stats = session->renderer->Stats();
    std::printf(
        "screenshot %s: %dx%d, %lld frames, %.2f ms per frame to record, %d draw calls, %dx multisampling\n",
        cl.screenshot->c_str(), engine.GetScreen().Width(), engine.GetScreen().Height(),
        static_cast<long long>(frames),
        frames > 0 ? renderSeconds * 1000.0 / static_cast<double>(frames) : 0.0, stats.drawCalls,
        session->renderer->Samples());
    return loop.Finish(cl);
}

tl::expected<void, std::string> RunInteractive(const CommandLine& cl) {
    auto script = LoadScriptPlayer(cl);
    if (!script) return tl::unexpected(script.error());
#ifdef ORBISK_HAS_SOUND
    // Sound plays in the window only: screenshot runs and headless runs stay silent. Made before
    // the game, so it outlives it.
    OpenAlDevice audio;
#endif
    auto session = Open(cl, Window::Options{});
    if (!session) return tl::unexpected(session.error());
#ifdef ORBISK_HAS_SOUND
    session->game->UseAudio(audio);
#endif
    Engine& engine = session->game->GetEngine();
    Window& window = *session->window;
    FrameLoop loop(*session->game, std::move(*script), cl.frames);
    FrameTimer timer;
    while (!window.ShouldClose() && !loop.Finished()) {
        window.PollEvents();
        FitScreen(*session, window.DrawableWidth(), window.DrawableHeight());
        if (auto stepped = loop.Step(timer.NextDelta()); !stepped) return stepped;
        session->renderer->Render(engine);
        session->renderer->Present(window.DrawableWidth(), window.DrawableHeight());
        window.SwapBuffers();
        timer.WaitForFrameRate(engine.GetClock().TargetFrameRate());
    }
    return loop.Finish(cl);
}

} // namespace

int RunWindow(const CommandLine& cl) {
    if (auto ran = cl.screenshot ? RunScreenshot(cl) : RunInteractive(cl); !ran) {
        std::fprintf(stderr, "orbisk: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}

} // namespace orbisk
