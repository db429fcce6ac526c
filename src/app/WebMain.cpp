// Entry point of the web build: the game on a full-page canvas with WebGL 2.
//
// Start-up is laid out for the first frame. The page compiles the code as
// it is parsed (shell.html) and, while that goes on, makes the WebGL context
// and opens the saves' database (web/early-start.js). main() then sends the
// renderer's programs to the browser, which compiles them while the saves
// are read in; the level files are read only after the logo's first frame.
//
// Start-up waits for the browser's saved data: the data folder is an
// IndexedDB-backed folder, mounted and read in (syncfs) before the game
// reads its first save. From then on every change to the folder tells the
// page (the data folder's after-write hook), which writes the folder back to
// IndexedDB shortly after. A write-back started as the tab closes never
// lands, so hiding or closing the tab also copies what IndexedDB lacks into
// localStorage, and the next start lays that copy over the folder (see
// web/pre.js): a closed tab loses nothing that was written.
//
// Fingers come from the browser's touch events (the first finger on an empty
// screen is the pointer), the mouse from mouse events; both are in canvas
// pixels at the device pixel ratio, the same pixels the game draws. The
// page's tests read `window.orbiskState()`, the same JSON as the headless
// runner's state dump plus where each slot is on the screen. The time of day
// comes from the page's Date.now(), so a test that moves the page's clock
// moves the game's.
//
// The page draws fewer pixels than the screen has when frames run long (see
// platform/render/ResolutionScale): the drawing buffer is the canvas's CSS
// size times a scale that starts at the device pixel ratio (at most 2) and
// never drops below one pixel per CSS pixel. Multisampling is the context's
// own, on by default only on a GPU at ordinary density. The address can force
// both, for comparisons: orbisk.html?msaa=on|off&scale=1.5.
//
// Sound goes through emscripten's OpenAL to Web Audio. The game opens it at
// the first press; a browser keeps a page's audio asleep until a gesture it
// counts as one (a finger lifted, a click), so every release also wakes it
// if it still sleeps.

#include "app/CommandLine.h"
#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/InputScript.h"
#include "app/StateDump.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "core/GameManager.h"
#include "effects/HapticRecorder.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/gl/Renderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Multisampling.h"
#include "platform/render/ResolutionScale.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The page side of start-up, in the page's own language. Names shared with the page
// (shell.html, pre.js, the tests) are quoted keys: the closure compiler shortens the rest.
EM_JS(void, orbisk_js_failed, (const char* message), {
    if (Module["orbiskFailed"]) Module["orbiskFailed"](UTF8ToString(message));
});
EM_JS(void, orbisk_js_started, (), {
    if (Module["orbiskStarted"]) Module["orbiskStarted"]();
});
EM_JS(void, orbisk_js_save_soon, (), {
    if (Module["orbiskSaveSoon"]) Module["orbiskSaveSoon"]();
});
// What the page's address asks for: "?level=NAME" plays assets/levels/NAME.json (letters, digits, '_'
// and '-' only), "?hand=1" shows the recording hand. The level's name goes into `out` (empty for none).
EM_JS(void, orbisk_js_level_name, (char* out, int cap),
      { stringToUTF8(new URLSearchParams(window.location.search).get("level") || "", out, cap); });
EM_JS(int, orbisk_js_wants_hand, (),
      { return new URLSearchParams(window.location.search).get("hand") == "1" ? 1 : 0; });
// Marks a step of start-up for measuring it (performance.getEntriesByName): "orbisk-saves-read",
// "orbisk-game-started", "orbisk-context", "orbisk-renderer" and "orbisk-first-frame", the first
// frame the page drew.
EM_JS(void, orbisk_js_mark, (const char* name), { performance.mark(UTF8ToString(name)); });
// The page's time of day: the browser's clock, in milliseconds since 1970.
EM_JS(double, orbisk_js_now_ms, (), { return Date.now(); });
// How far the device covers each edge of the canvas (notch, home indicator), in
// CSS pixels: the page's safe area (its CSS env() insets, read off the probe
// element shell.html keeps for it) laid over the canvas's box. Written as
// top, bottom, left, right into `out`.
EM_JS(void, orbisk_js_safe_insets, (float* out), {
    const probe = document.getElementById('safe-area');
    const canvas = Module["canvas"];
    let top = 0, bottom = 0, left = 0, right = 0;
    if (probe && canvas) {
        const style = getComputedStyle(probe);
        const box = canvas.getBoundingClientRect();
        const safeTop = parseFloat(style.paddingTop) || 0;
        const safeBottom = window.innerHeight - (parseFloat(style.paddingBottom) || 0);
        const safeLeft = parseFloat(style.paddingLeft) || 0;
        const safeRight = window.innerWidth - (parseFloat(style.paddingRight) || 0);
        top = Math.max(0, safeTop - box.top);
        bottom = Math.max(0, box.bottom - safeBottom);
        left = Math.max(0, safeLeft - box.left);
        right = Math.max(0, box.right - safeRight);
    }
    HEAPF32[(out >> 2) + 0] = top;
    HEAPF32[(out >> 2) + 1] = bottom;
    HEAPF32[(out >> 2) + 2] = left;
    HEAPF32[(out >> 2) + 3] = right;
});
// A page option from the address's query ("msaa", "scale"), copied into `out` (empty when absent).
EM_JS(void, orbisk_js_page_option, (const char* name, char* out, int size), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
    stringToUTF8(value, out, size);
});
// The name the browser's WebGL 2 gives its renderer, asked of a throwaway canvas: whether to
// multisample is settled when the game's own context is made.
EM_JS(void, orbisk_js_webgl_renderer, (char* out, int size), {
    let name = "";
    try {
        const gl = document.createElement("canvas").getContext("webgl2");
        if (gl) {
            const info = gl.getExtension("WEBGL_debug_renderer_info");
            name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
            const lose = gl.getExtension("WEBGL_lose_context");
            if (lose) lose.loseContext();
        }
    } catch (e) {
        // no answer: treated as a GPU
    }
    stringToUTF8(name, out, size);
});
// The name the context made while the game loaded (web/early-start.js) gives its renderer, into
// `out`; 0 when there is no such context.
EM_JS(int, orbisk_js_early_renderer, (char* out, int size), {
    const gl = Module["orbiskEarlyContext"];
    if (!gl) return 0;
    let name = "";
    try {
        const info = gl.getExtension("WEBGL_debug_renderer_info");
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    } catch (e) {
        // no answer: treated as a GPU
    }
    stringToUTF8(name, out, size);
    return 1;
});
// Settles the early context before the game asks for its own: kept unless `multisampled`.
EM_JS(void, orbisk_js_drop_early_context, (int multisampled), {
    if (Module["orbiskDropEarlyContext"]) Module["orbiskDropEarlyContext"](multisampled);
});
// The name the game's own context gives its renderer, for the page's state.
EM_JS(void, orbisk_js_context_renderer, (char* out, int size), {
    let name = "";
    try {
        const info = GLctx.getExtension("WEBGL_debug_renderer_info");
        name = String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
    } catch (e) {
        // no answer
    }
    stringToUTF8(name, out, size);
});
// The settings' save buttons (web/save-transfer.js): the code to the clipboard and a download, how that
// went as a number (0 downloaded, 1 copied and downloaded, 2 copied, 3 neither); and the overlay that
// takes a paste or a file, whose text comes back through orbisk_web_offer_save.
EM_JS(int, orbisk_js_export_save, (const char* code),
      { return Module["orbiskExportSave"] ? Module["orbiskExportSave"](UTF8ToString(code)) : 3; });
EM_JS(void, orbisk_js_ask_for_save, (), {
    if (Module["orbiskAskForSave"]) Module["orbiskAskForSave"]();
});
// Copies the text being offered into `out` (`size` bytes, its terminating zero included).
EM_JS(void, orbisk_js_take_offered_save, (char* out, int size),
      { stringToUTF8(String(Module["orbiskOfferedSave"] || ""), out, size); });
EM_JS(void, orbisk_js_mount_and_start, (void* app, const char* folderName), {
    Module["orbiskApp"] = app;
    Module["orbiskOpenSaves"](
        UTF8ToString(folderName), function() { Module["_orbisk_web_start"](app); });
});

namespace orbisk {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataFolder = "/data";
// Where the page's level files are, and the longest level name an address may give.
constexpr const char* kLevelFolder = "/assets/levels/";
constexpr int kLevelNameCapacity = 80;
// The drawing scale's range: one pixel per CSS pixel keeps text as crisp as an ordinary
// screen's; above two a phone's extra pixels are not worth their fill time.
constexpr float kMinScale = 1.0f;
constexpr float kMaxScale = 2.0f;
// The range a forced scale may take.
constexpr float kMinForcedScale = 0.25f;
constexpr float kMaxForcedScale = 4.0f;
// A pasted or picked text longer than this is no save code: it is refused without being copied in.
constexpr int kMaxOfferedSaveBytes = 2 * 1024 * 1024;

// Everything the page runs on; one lives for the page's life.
// Vibrations through the browser's vibration call (phones that have one); what
// was played is also recorded, so the page's state shows it like the headless dump.
EM_JS(void, orbisk_js_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// Two short knocks with a pause between: the refusal.
EM_JS(void, orbisk_js_vibrate_twice, (int milliseconds, int pause), {
    if (navigator.vibrate) navigator.vibrate([ milliseconds, pause, milliseconds ]);
});

class WebHaptics : public Tavel::Genericsystems::HapticRecorder {
public:
    void Play(Tavel::Genericsystems::HapticPreset preset) override {
        HapticRecorder::Play(preset);
        if (!Enabled()) return;
        switch (preset) {
        case Tavel::Genericsystems::HapticPreset::SoftImpact:
            return orbisk_js_vibrate(12);
        case Tavel::Genericsystems::HapticPreset::MediumImpact:
            return orbisk_js_vibrate(25);
        case Tavel::Genericsystems::HapticPreset::Refusal:
            return orbisk_js_vibrate_twice(18, 60);
        }
    }
    void PlayContinuous(float intensity, float sharpness, float duration) override {
        HapticRecorder::PlayContinuous(intensity, sharpness, duration);
        if (Enabled()) orbisk_js_vibrate(static_cast<int>(duration * 1000.0f));
    }
    void StopContinuous() override {
        HapticRecorder::StopContinuous();
        orbisk_js_vibrate(0);
    }
};

struct WebApp {
    WebHaptics haptics;
    // Before the game, so it outlives it.
    OpenAlDevice audio;
    std::unique_ptr<Game> game;
    // The page plays no script and has no last frame: it runs until the tab goes.
    std::optional<FrameLoop> loop;
    std::unique_ptr<Renderer> renderer;
    // The renderer's programs from when the context was made until the renderer takes them.
    std::optional<GlShader::Batch> programs;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    double lastFrameMs = 0;
    // Drawing-buffer pixels per CSS pixel, as drawn now.
    double pixelRatio = 1;
    std::optional<ResolutionScale> scale;
    int samples = 1;
    std::string driver;
    bool drewFrame = false;
    double lastInputMs = 0;
    std::string stateText;
};

std::optional<Key> KeyFromCode(const char* code) {
    const std::string_view c(code);
    if (c.size() == 4 && c.substr(0, 3) == "Key")
        return KeyFromName(std::string(1, static_cast<char>(c[3] - 'A' + 'a')));
    if (c.size() == 6 && c.substr(0, 5) == "Digit") return KeyFromName(c.substr(5));
    if (c == "Escape") return Key::Escape;
    if (c == "Space") return Key::Space;
    if (c == "Enter") return Key::Enter;
    if (c == "Backspace") return Key::Backspace;
    if (c == "Tab") return Key::Tab;
    if (c == "ArrowLeft") return Key::Left;
    if (c == "ArrowRight") return Key::Right;
    if (c == "ArrowUp") return Key::Up;
    if (c == "ArrowDown") return Key::Down;
    if (c == "ShiftLeft") return Key::LeftShift;
    if (c == "ControlLeft") return Key::LeftControl;
    if (c == "AltLeft") return Key::LeftAlt;
    return std::nullopt;
}

std::string PageOption(const char* name) {
    char text[64] = {};
    orbisk_js_page_option(name, text, sizeof text);
    return text;
}

// The drawing scale: forced by the page's address, or following the frame times within
// [1, min(device pixel ratio, 2)].
ResolutionScale MakeScale() {
    const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    const std::string forced = PageOption("scale");
    char* end = nullptr;
    const float value = forced.empty() ? 0.0f : std::strtof(forced.c_str(), &end);
    if (value > 0 && end && *end == '\0') {
        ResolutionScale scale(kMinForcedScale, kMaxForcedScale);
        scale.Force(value);
        return scale;
    }
    const float top = std::clamp(ratio, kMinScale, kMaxScale);
    return ResolutionScale(std::min(kMinScale, top), top);
}

// Keeps the canvas's drawing buffer at its CSS size times the drawing scale; answers its size.
std::pair<int, int> SizeCanvas(WebApp& app) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    app.pixelRatio = app.scale->Scale();
    const int width = static_cast<int>(cssWidth * app.pixelRatio + 0.5);
    const int height = static_cast<int>(cssHeight * app.pixelRatio + 0.5);
    int current = 0, currentHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &current, &currentHeight);
    if (width > 0 && height > 0 && (width != current || height != currentHeight))
        emscripten_set_canvas_element_size(kCanvas, width, height);
    return {width, height};
}

// Sizes the canvas and tells the screen its size and which of its edges the device covers.
void FitCanvas(WebApp& app) {
    const auto [width, height] = SizeCanvas(app);
    Screen& screen = app.game->GetEngine().GetScreen();
    screen.SetSize(width, height);
    screen.SetPixelsPerPoint(static_cast<float>(app.pixelRatio));
    float css[4] = {};
    orbisk_js_safe_insets(css);
    const auto px = [&app](float v) { return static_cast<float>(v * app.pixelRatio); };
    screen.SetInsets({px(css[0]), px(css[1]), px(css[2]), px(css[3])});
}

// A level name the address may give: 1 to 64 letters, digits, '_' and '-' (nothing that leaves the folder).
bool IsLevelName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Tells the page why nothing will draw.
void ShowError(const std::string& message) {
    std::fprintf(stderr, "orbisk: %s\n", message.c_str());
    orbisk_js_failed(message.c_str());
}

void Frame(void* user) {
    WebApp& app = *static_cast<WebApp*>(user);
    const double now = emscripten_get_now();
    // The display may refresh faster than the game asks for; skip the extra
    // callbacks (the canvas keeps showing the last frame).
    const int fps = app.game->GetEngine().GetClock().TargetFrameRate();
    if (fps > 0 && now - app.lastFrameMs < 1000.0 / fps - 2.0) return;
    // The level files are read once the logo is on the screen, in the callback after the one that
    // drew it (the browser shows a frame only when its callback returns).
    if (app.drewFrame) {
        if (auto levels = app.game->LoadLevels(); !levels) {
            emscripten_cancel_main_loop();
            return ShowError(levels.error());
        }
    }
    const float dt =
        app.lastFrameMs > 0 ? static_cast<float>((now - app.lastFrameMs) / 1000.0) : 1.0f / 60.0f;
    // The scale moves only between gestures: never while a finger is down or a press or release
    // is still on its way to the game, whose code keeps pixel positions from frame to frame.
    const Input& input = app.game->GetEngine().GetInput();
    const bool quiet = !input.PointerHeld() && !input.PointerWentUp() && input.TouchCount() == 0 &&
                       app.lastInputMs < app.lastFrameMs;
    if (app.lastFrameMs > 0 && quiet) app.scale->OnFrame(now - app.lastFrameMs, fps > 0 ? 1000.0 / fps : 0.0);
    app.lastFrameMs = now;
    FitCanvas(app);
    if (auto stepped = app.loop->Step(dt); !stepped) {
        emscripten_cancel_main_loop();
        return ShowError(stepped.error());
    }
    Engine& engine = app.game->GetEngine();
    app.renderer->Render(engine);
    app.renderer->Present(engine.GetScreen().Width(), engine.GetScreen().Height());
    if (!app.drewFrame) orbisk_js_mark("orbisk-first-frame");
    app.drewFrame = true;
}

Vec2 ToPixels(const WebApp& app, long x, long y) {
    return {static_cast<float>(static_cast<double>(x) * app.pixelRatio),
            static_cast<float>(static_cast<double>(y) * app.pixelRatio)};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebApp& app = *static_cast<WebApp*>(user);
    app.lastInputMs = emscripten_get_now();
    Input& input = app.game->GetEngine().GetInput();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 p = ToPixels(app, t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            input.OnTouchStart(t.identifier, p);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            input.OnTouchMove(t.identifier, p);
        else
            input.OnTouchEnd(t.identifier, p);
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) app.audio.Resume();
    // Handled: no scrolling, no zoom, and no imitation mouse events after the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebApp& app = *static_cast<WebApp*>(user);
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE || (e->buttons & 1) != 0) app.lastInputMs = emscripten_get_now();
    Input& input = app.game->GetEngine().GetInput();
    const Vec2 p = ToPixels(app, e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0)
        input.OnPointerDown(p);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
        input.OnPointerUp(p);
        app.audio.Resume();
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        input.OnPointerMove(p);
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    const std::optional<Key> key = KeyFromCode(e->code);
    if (!key) return EM_FALSE;
    Input& input = static_cast<WebApp*>(user)->game->GetEngine().GetInput();
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
        input.OnKeyDown(*key);
    else
        input.OnKeyUp(*key);
    return EM_TRUE;
}

EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*e*/, void* user) {
    static_cast<WebApp*>(user)->game->GetEngine().GetInput().ReleaseAll();
    return EM_FALSE;
}

void ListenForInput(WebApp& app) {
    emscripten_set_touchstart_callback(kCanvas, &app, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, &app, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, &app, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, &app, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, &app, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, &app, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, &app, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnBlur);
}

bool CreateContext(WebApp& app) {
    MsaaChoice msaa = MsaaChoice::Auto;
    if (!ParseMsaaChoice(PageOption("msaa"), msaa)) msaa = MsaaChoice::Auto;
    const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    // Only an ordinary-density screen needs to know the driver before the context is made: the
    // early context knows it, else a throwaway one is asked (which costs time before the first frame).
    char driver[256] = {};
    if (msaa == MsaaChoice::Auto && SamplesFor(msaa, "", ratio) > 1 &&
        orbisk_js_early_renderer(driver, sizeof driver) == 0)
        orbisk_js_webgl_renderer(driver, sizeof driver);
    app.samples = SamplesFor(msaa, driver, ratio);
    // The context below is the early one when it does not multisample: the attributes match.
    orbisk_js_drop_early_context(app.samples > 1 ? 1 : 0);
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // The renderer draws opaque frames straight into the canvas's buffer, with its depth.
    attrs.antialias = app.samples > 1 ? EM_TRUE : EM_FALSE;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    // The renderer needs nothing beyond WebGL 2 itself, and enabling every extension the browser
    // offers is one round trip to its GPU process each, in front of the first frame.
    attrs.enableExtensionsByDefault = EM_FALSE;
    app.context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (app.context <= 0 || emscripten_webgl_make_context_current(app.context) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    // Lets the browser compile programs on threads of their own.
    emscripten_webgl_enable_extension(app.context, "KHR_parallel_shader_compile");
    // The driver's name for the page's state waits until the renderer exists: asking the new context
    // anything waits for the GPU process to have made it, which it does meanwhile.
    return true;
}

// The name the game's context gives its renderer, for the page's state.
void NoteDriver(WebApp& app) {
    char driver[256] = {};
    orbisk_js_context_renderer(driver, sizeof driver);
    app.driver = driver;
}

// A drawing-buffer pixel as a CSS pixel of the canvas.
nlohmann::json CssPoint(const WebApp& app, Vec2 pixel) {
    const double ratio = app.pixelRatio > 0 ? app.pixelRatio : 1.0;
    return {{"x", static_cast<double>(pixel.x) / ratio}, {"y", static_cast<double>(pixel.y) / ratio}};
}

// Where the board's slots are on the screen, by slot id: "screen" is each
// slot's centre, "carryScreen" the finger point that holds a carried piece
// over the slot. Both stay empty until the game scene has a camera.
void AddScreenPoints(WebApp& app, nlohmann::json& state) {
    state["screen"] = nlohmann::json::object();
    state["carryScreen"] = nlohmann::json::object();
    Engine& engine = app.game->GetEngine();
    const Camera* cam = GameManager::Cam.Get();
    const PlacementPointManager* slots = PlacementPointManager::instance.Get();
    if (!cam || !slots) return;
    for (const auto& ref : slots->GetAllPlacementPoints()) {
        const PlacementPoint* slot = ref.Get();
        if (!slot) continue;
        const std::string id = std::to_string(slot->ID());
        const Vec3 centre = cam->WorldToScreenPoint(slot->GetTransform().Position());
        state["screen"][id] = CssPoint(app, {centre.x, centre.y});
        ScriptTarget target;
        target.kind = ScriptTarget::Kind::Slot;
        target.slot = slot->ID();
        if (auto finger = ScreenPointOf(engine, target, true))
            state["carryScreen"][id] = CssPoint(app, *finger);
    }
}

} // namespace

} // namespace orbisk

extern "C" {

/// Called by the page once the saved data folder has been read in: starts the game.
EMSCRIPTEN_KEEPALIVE void orbisk_web_start(void* user) {
    using namespace orbisk;
    WebApp& app = *static_cast<WebApp*>(user);
    orbisk_js_mark("orbisk-saves-read");
    CommandLine cl;
    cl.dataDir = kDataFolder;
    char level[kLevelNameCapacity] = {};
    orbisk_js_level_name(level, kLevelNameCapacity);
    if (IsLevelName(level)) cl.level = std::string(kLevelFolder) + level + ".json";
    cl.hand = orbisk_js_wants_hand() != 0;
    DataFolder::Options folder;
    // The page batches these into one write-back to browser storage.
    folder.afterWrite = [] { orbisk_js_save_soon(); };
    auto game = Game::Start(cl, std::move(folder), LevelLoading::Later);
    if (!game) return ShowError(game.error());
    app.game = std::move(*game);
    app.game->UseHaptics(app.haptics);
    // The game tells the time from the page's clock (what the player's device says it is).
    app.game->GetEngine().GetWallClock().SetSource([] { return orbisk_js_now_ms() / 1000.0; });
    app.game->UseAudio(app.audio);
    // Save codes go to the clipboard and a download, and come from a paste or a picked file.
    SaveTransfer& saves = app.game->Saves();
    saves.deliver = [](const std::string& code) -> std::string {
        switch (orbisk_js_export_save(code.c_str())) {
        case 0:
            return "Downloaded as orbisk-save.txt";
        case 1:
            return "Copied, and downloaded as orbisk-save.txt";
        case 2:
            return "Copied the save code";
        default:
            return "Cannot export: this browser keeps no file";
        }
    };
    saves.ask = [] { orbisk_js_ask_for_save(); };
    app.loop.emplace(*app.game, std::nullopt, std::nullopt);
    orbisk_js_mark("orbisk-game-started");
    if (auto fonts = app.game->GetEngine().GetFonts().Preload(); !fonts) ShowError(fonts.error());
    auto renderer = Renderer::Create(app.game->GetEngine().GetFonts(), {}, &*app.programs);
    app.programs.reset();
    if (!renderer) return ShowError(renderer.error());
    app.renderer = std::move(*renderer);
    NoteDriver(app);
    orbisk_js_mark("orbisk-renderer");
    FitCanvas(app);
    ListenForInput(app);
    orbisk_js_started();
    emscripten_set_main_loop_arg(Frame, &app, 0, EM_FALSE);
}

/// Called by the import overlay with the byte length of the text it offers (web/save-transfer.js):
/// the game checks it and asks the player before anything is replaced.
EMSCRIPTEN_KEEPALIVE void orbisk_web_offer_save(void* user, int bytes) {
    using namespace orbisk;
    WebApp& app = *static_cast<WebApp*>(user);
    if (!app.game) return;
    if (bytes < 0 || bytes > kMaxOfferedSaveBytes) {
        app.game->Saves().Refuse("the text is far larger than any save code");
        return;
    }
    std::string text(static_cast<std::size_t>(bytes) + 1, '\0');
    orbisk_js_take_offered_save(text.data(), bytes + 1);
    text.resize(static_cast<std::size_t>(bytes));
    app.game->Saves().Offer(text);
}

/// The state dump as JSON text, for `window.orbiskState()`; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* orbisk_state_json(void* user) {
    using namespace orbisk;
    WebApp& app = *static_cast<WebApp*>(user);
    if (!app.game) return "null";
    nlohmann::json state = DumpState(*app.game, app.pixelRatio);
    state["render"] = {{"scale", app.pixelRatio},
                       {"forced", app.scale && app.scale->Forced()},
                       {"samples", app.renderer ? app.renderer->Samples() : app.samples},
                       {"driver", app.driver}};
    AddScreenPoints(app, state);
    app.stateText = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return app.stateText.c_str();
}

} // extern "C"

int main() {
    using namespace orbisk;
    orbisk_js_mark("orbisk-main");
    // The app lives as long as the page; the browser owns the loop from here.
    auto* app = new WebApp();
    // The context, its canvas's size and the renderer's programs come before the saves: the
    // browser compiles the programs while it reads the saves in.
    app->scale.emplace(MakeScale());
    if (!CreateContext(*app)) {
        ShowError("this browser gives no WebGL 2 context");
        return 0;
    }
    orbisk_js_mark("orbisk-context");
    app->programs.emplace(Renderer::StartPrograms());
    SizeCanvas(*app);
    orbisk_js_mount_and_start(app, kDataFolder);
    return 0;
}
