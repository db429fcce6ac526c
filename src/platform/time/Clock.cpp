#include "platform/time/Clock.h"

#include <algorithm>

namespace orbisk {

void Clock::BeginFrame(float dt, int frames) {
    const float step = std::clamp(dt, 0.0f, maxDeltaTime_);
    int count = std::max(frames, 1);
    if (step > 0) count = std::min(count, std::max(1, static_cast<int>(maxDeltaTime_ / step)));
    // A float step times a small count is exact in a double, and so is adding it to the time (below
    // 2^24 s): the same sum as `count` frames of `step` added one by one.
    const double elapsed = static_cast<double>(step) * count;
    deltaTime_ = static_cast<float>(elapsed);
    time_ += elapsed;
    fixedAccumulator_ += elapsed;
    ++frameCount_;
}

bool Clock::ConsumeFixedStep() {
    // A tiny tolerance keeps 1/60 frames with a 1/60 fixed step at one step each.
    if (fixedAccumulator_ + 1e-7 < fixedDeltaTime_) return false;
    fixedAccumulator_ -= fixedDeltaTime_;
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    return true;
}

} // namespace orbisk
