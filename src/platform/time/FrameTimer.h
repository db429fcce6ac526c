#pragma once
// Real frame time for the window loops: measures the wall-clock time between
// frames and, when the game asked for a frame rate, waits out the rest of
// the frame. The headless runner does not use it: it feeds the clock a
// fixed step so runs repeat exactly.

#include <chrono>

namespace orbisk {

/// Measures real time between frames and paces the loop.
class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;

    FrameTimer() : last_(Clock::now()) {}

    /// Seconds since the previous call (or since construction).
    float NextDelta();
    /// Sleeps until 1/fps seconds have passed since the last NextDelta; no-op for fps <= 0.
    void WaitForFrameRate(int fps) const;

private:
    Clock::time_point last_;
};

} // namespace orbisk
