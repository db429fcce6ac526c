#pragma once
// The size of the surface the game draws on, in device pixels.
//
// Cameras and the UI canvas convert between screen points and the world
// with it, and game code does so long before anything is drawn (a tap is
// turned into a ray in OnUpdate), so the size lives beside the engine
// rather than in the renderer. The window or page sets it whenever the
// drawing surface changes; headless runs keep a phone-sized default.
//
// A phone's notch, rounded corners and home indicator cover parts of the
// surface; the page reports them as safe-area insets, and the UI canvas keeps
// its elements inside what is left (the world still draws edge to edge).
//
// Touch targets are sized in points (a page's CSS pixels, a window's
// unscaled pixels), the unit a fingertip is measured in, so the surface also
// says how many of its pixels make one point.

namespace orbisk {

/// How far each edge of the surface is covered by the device (notch, home indicator), in pixels.
struct SafeInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const SafeInsets&) const = default;
};

/// Pixel size of the drawing surface.
class Screen {
public:
    /// Width of the default portrait surface of headless runs (and the desktop window).
    static constexpr int kDefaultWidth = 540;
    /// Height of the default portrait surface: a 9:19.5 phone.
    static constexpr int kDefaultHeight = 1170;

    /// Width in pixels (at least 1).
    int Width() const { return width_; }
    /// Height in pixels (at least 1).
    int Height() const { return height_; }
    /// Width over height.
    float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    /// Sets the size; sizes below one pixel (a minimised window) are kept at one.
    void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    /// The covered edges, in pixels.
    const SafeInsets& Insets() const { return insets_; }
    /// Sets the covered edges; negative values count as none.
    void SetInsets(SafeInsets insets) {
        insets_ = {Positive(insets.top), Positive(insets.bottom), Positive(insets.left),
                   Positive(insets.right)};
    }

    /// Device pixels per point (1 on headless runs).
    float PixelsPerPoint() const { return pixelsPerPoint_; }
    /// Sets the pixels per point; values that are not positive count as one.
    void SetPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio > 0 ? ratio : 1.0f; }

private:
    static float Positive(float v) { return v > 0 ? v : 0; }

    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float pixelsPerPoint_ = 1.0f;
    SafeInsets insets_;
};

} // namespace orbisk
