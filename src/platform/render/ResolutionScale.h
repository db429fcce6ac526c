#pragma once
// How many drawing-buffer pixels the page spends per CSS pixel, chosen from
// how long frames take.
//
// A phone's screen has two or three device pixels per CSS pixel, and a slow
// GPU cannot fill all of them sixty times a second: on a software driver even
// clearing a full-density canvas misses the frame. So the page draws at a
// scale between `min` (one pixel per CSS pixel, where text is as crisp as on
// an ordinary screen) and `max` (the device's ratio, at most 2), starting at
// the top. After every window of frames it looks at the middle frame
// interval: a window that runs long lowers the scale at once, by as much as
// the pixel count must shrink to fit the budget; a run of windows with room
// to spare raises it one step. A raise that is undone within two windows was
// one step too far, and the next try waits twice as long, so a scale at the
// edge of the budget does not swing back and forth. A forced scale never
// moves.
//
// All state is a fixed array and a few numbers: feeding a frame allocates
// nothing.

#include <array>

namespace orbisk {

/// Picks the page's drawing scale from frame intervals.
class ResolutionScale {
public:
    /// Frames in one window of measurements.
    static constexpr int kWindow = 20;

    /// A scale that starts at `max` and moves within [`min`, `max`].
    ResolutionScale(float min, float max);

    /// Holds the scale at `scale` (clamped to [min, max]) from now on.
    void Force(float scale);
    /// True when the scale was forced.
    bool Forced() const { return forced_; }

    /// Takes one frame's interval against the frame budget, both in milliseconds; true when the
    /// scale changed.
    bool OnFrame(double intervalMs, double budgetMs);
    /// The current scale: drawing-buffer pixels per CSS pixel.
    float Scale() const { return scale_; }
    /// Windows with room to spare that a raise waits for now.
    int RaiseAfter() const { return raiseAfter_; }

private:
    bool EndWindow(double budgetMs);
    double MedianOfWindow();

    float min_, max_, scale_;
    bool forced_ = false;
    std::array<double, kWindow> intervals_{};
    int count_ = 0;
    int roomyWindows_ = 0;
    int raiseAfter_;
    // Windows since the last raise; a lowering soon after it backs the next raise off.
    int sinceRaise_;
};

} // namespace orbisk
