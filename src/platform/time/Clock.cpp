#include "platform/time/Clock.h"

#include <algorithm>

namespace orbisk {

void Clock::BeginFrame(float dt) {
    deltaTime_ = std::clamp(dt, 0.0f, maxDeltaTime_);
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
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
