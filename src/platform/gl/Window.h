#pragma once
// The desktop window: a GLFW window with an OpenGL ES 3.0 context, the same
// API the web build gets from WebGL 2, so one renderer serves both.
//
// The window opens portrait at a phone's proportions (540 x 1170 by default),
// shrunk to fit the monitor, and may be resized. The mouse plays the finger:
// its left button and position go to the engine's Input in drawable pixels
// (which differ from window units on high-density screens).

#include "platform/input/Input.h"

#include <tl/expected.hpp>

#include <memory>
#include <string>

struct GLFWwindow;

namespace orbisk {

/// A desktop window with a GL ES 3.0 context, feeding mouse and keys to Input.
class Window {
public:
    struct Options {
        int width = 540;
        int height = 1170;
        /// Shrink to fit the monitor's work area (off for exact-size screenshots).
        bool fitToMonitor = true;
        /// Shown on screen; hidden windows still render (screenshots).
        bool visible = true;
        /// Wait for the display's refresh on each swap.
        bool vsync = true;
        const char* title = "Orbisk";
    };

    /// Opens the window and makes its context current; the error says what was missing.
    static tl::expected<std::unique_ptr<Window>, std::string> Open(const Options& options, Input& input);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// True once the player closed the window.
    bool ShouldClose() const;
    /// Handles pending window events, feeding Input.
    void PollEvents();
    /// Shows the frame drawn into the default framebuffer.
    void SwapBuffers();
    /// Drawable width in pixels.
    int DrawableWidth() const;
    /// Drawable height in pixels.
    int DrawableHeight() const;
    /// Device pixels per window unit of the monitor the window is on (2 on a high-density screen).
    float PixelRatio() const;
    /// Multiplies pointer positions on their way to Input, for frames drawn at another size than the
    /// drawable (the game's screen is the drawable times `scale`).
    void SetPointerScale(float scale) { pointerScale_ = scale; }

private:
    Window(GLFWwindow* window, Input& input);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnFocus(GLFWwindow* w, int focused);
    Vec2 CursorInPixels(double x, double y) const;

    GLFWwindow* window_;
    Input& input_;
    float pointerScale_ = 1.0f;
};

} // namespace orbisk
