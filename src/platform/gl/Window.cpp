/*
 * Opens the GLFW window with its OpenGL ES context and turns GLFW's callbacks into Input calls.
 * Open stores the Window's address in GLFW's user pointer, and the static callbacks fetch it back
 * through Self. PollEvents runs those callbacks, so what they deliver shows up at the next
 * Input::BeginFrame. Mouse positions pass through CursorInPixels on the way.
 */
#include "platform/gl/Window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orbisk {

namespace {

// Letters and digits are mapped by offset, which needs Key to list them consecutively as GLFW
// does: GLFW_KEY_C is two past GLFW_KEY_A, so it becomes Key::A + 2. A key with no counterpart
// gives nullopt, and OnKey drops it.
std::optional<Key> MapKey(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - GLFW_KEY_0));
    switch (key) {
    case GLFW_KEY_ESCAPE:
        return Key::Escape;
    case GLFW_KEY_SPACE:
        return Key::Space;
    case GLFW_KEY_ENTER:
        return Key::Enter;
    case GLFW_KEY_BACKSPACE:
        return Key::Backspace;
    case GLFW_KEY_TAB:
        return Key::Tab;
    case GLFW_KEY_LEFT:
        return Key::Left;
    case GLFW_KEY_RIGHT:
        return Key::Right;
    case GLFW_KEY_UP:
        return Key::Up;
    case GLFW_KEY_DOWN:
        return Key::Down;
    case GLFW_KEY_LEFT_SHIFT:
        return Key::LeftShift;
    case GLFW_KEY_LEFT_CONTROL:
        return Key::LeftControl;
    case GLFW_KEY_LEFT_ALT:
        return Key::LeftAlt;
    default:
        return std::nullopt;
    }
}

Window* Self(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

} // namespace

Window::Window(GLFWwindow* window, Input& input) : window_(window), input_(input) {}

tl::expected<std::unique_ptr<Window>, std::string> Window::Open(const Options& options, Input& input) {
    if (!glfwInit()) return tl::unexpected(std::string("cannot start GLFW: is there a display?"));
    // Hints affect the next glfwCreateWindow, so they are set after glfwInit and before the window
    // is made.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    // The renderer multisamples in a target of its own when it does; the window needs no samples.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // No stencil: the game uses none, and a depth clear that must keep stencil bits costs a
    // read-modify-write of every pixel on a software driver.
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    int width = options.width, height = options.height;
    if (options.fitToMonitor) {
        if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
            int x = 0, y = 0, w = 0, h = 0;
            glfwGetMonitorWorkarea(monitor, &x, &y, &w, &h);
            // Leave room for the title bar and the panel.
            const float fit = std::min({1.0f, static_cast<float>(w) * 0.95f / static_cast<float>(width),
                                        static_cast<float>(h) * 0.9f / static_cast<float>(height)});
            // The factor is capped at 1, so the window only shrinks, and both sides share it to
            // keep the proportions. A 540 x 1170 window on a 1920 x 1040 work area gets min(1,
            // 3.38, 0.8) = 0.8 and opens at 432 x 936. An empty work area leaves the size alone.
            if (w > 0 && h > 0 && fit < 1.0f) {
                width = static_cast<int>(std::lround(static_cast<float>(width) * fit));
                height = static_cast<int>(std::lround(static_cast<float>(height) * fit));
            }
        }
    }
    GLFWwindow* window = glfwCreateWindow(width, height, options.title, nullptr, nullptr);
    if (!window) {
        // There is no Window yet whose destructor would shut GLFW down.
        glfwTerminate();
        return tl::unexpected(std::string("cannot open an OpenGL ES 3.0 window (no GL ES driver?)"));
    }
    // The swap interval applies to the current context, so this comes first.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(options.vsync ? 1 : 0);
    std::unique_ptr<Window> self(new Window(window, input));
    // Set before the callbacks, which dereference it. Returning the unique_ptr moves ownership but
    // not the Window, so the address stays valid.
    glfwSetWindowUserPointer(window, self.get());
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetKeyCallback(window, OnKey);
    glfwSetWindowFocusCallback(window, OnFocus);
    return self;
}

// Shuts down all of GLFW along with the window, so only one Window may be alive at a time.
Window::~Window() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

bool Window::ShouldClose() const { return glfwWindowShouldClose(window_) != 0; }

void Window::PollEvents() { glfwPollEvents(); }

void Window::SwapBuffers() { glfwSwapBuffers(window_); }

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

float Window::PixelRatio() const {
    float x = 1, y = 1;
    glfwGetWindowContentScale(window_, &x, &y);
    return std::max(x, y);
}

// GLFW reports the cursor in window units. A window 540 units wide with a 1080 pixel framebuffer
// doubles x, so 100 becomes 200; a pointer scale of 0.5 then brings it back to 100.
Vec2 Window::CursorInPixels(double x, double y) const {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // A window of zero size falls back to a ratio of 1 instead of dividing by zero.
    const double sx = (ww > 0 ? static_cast<double>(fw) / ww : 1.0) * pointerScale_;
    const double sy = (wh > 0 ? static_cast<double>(fh) / wh : 1.0) * pointerScale_;
    return {static_cast<float>(x * sx), static_cast<float>(y * sy)};
}

void Window::OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    Window* self = Self(w);
    double x = 0, y = 0;
    // The button event carries no position, so it is asked for here.
    glfwGetCursorPos(w, &x, &y);
    const Vec2 p = self->CursorInPixels(x, y);
    if (action == GLFW_PRESS)
        self->input_.OnPointerDown(p);
    else if (action == GLFW_RELEASE)
        self->input_.OnPointerUp(p);
}

void Window::OnCursor(GLFWwindow* w, double x, double y) {
    Window* self = Self(w);
    self->input_.OnPointerMove(self->CursorInPixels(x, y));
}

void Window::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    const std::optional<Key> k = MapKey(key);
    if (!k) return;
    Window* self = Self(w);
    // Repeats may pass as presses because Input records a new press only for a key that is not
    // held.
    if (action == GLFW_PRESS || action == GLFW_REPEAT)
        self->input_.OnKeyDown(*k);
    else if (action == GLFW_RELEASE)
        self->input_.OnKeyUp(*k);
}

void Window::OnFocus(GLFWwindow* w, int focused) {
    // Releases that happen while another window has focus never reach us.
    if (!focused) Self(w)->input_.ReleaseAll();
}

} // namespace orbisk
