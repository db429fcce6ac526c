/*
 * Measures and paces frames from one shared time stamp, which NextDelta alone moves.
 */
#include "platform/time/FrameTimer.h"

#include <thread>

namespace orbisk {

float FrameTimer::NextDelta() {
    const Clock::time_point now = Clock::now();
    const std::chrono::duration<float> dt = now - last_;
    last_ = now;
    return dt.count();
}

void FrameTimer::WaitForFrameRate(int fps) const {
    if (fps <= 0) return;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // The deadline counts from the last NextDelta: at 50 fps, 12 ms of work leaves about 8 ms to
    // sleep.
    std::this_thread::sleep_until(last_ + frame);
}

} // namespace orbisk
