#pragma once
// Frame time for the whole game.
//
// The desktop and web loops feed it the real time of each frame; the
// headless runner feeds it a fixed step, so runs repeat exactly. It also
// counts the fixed physics steps that are due and keeps the frame rate the
// game asks for (the window loop honours it; headless runs ignore it).

#include <cstdint>

namespace orbisk {

/// Frame time, fixed-step accumulator and target frame rate.
class Clock {
public:
    /// Starts a frame that lasts `dt` seconds (clamped to the maximum step). With `frames` above 1 the
    /// frame stands for that many frames of `dt` (as many as fit in the maximum step): the time moves
    /// exactly as they would move it, to the last bit, so a run that takes long steps where nothing but
    /// time passes keeps the same clock as one that plays every frame.
    void BeginFrame(float dt, int frames = 1);

    /// Duration of the current frame in seconds.
    float DeltaTime() const { return deltaTime_; }
    /// Seconds since start, at the beginning of the current frame.
    double Time() const { return time_; }
    /// Frames started so far (the first frame is 1).
    std::uint64_t FrameCount() const { return frameCount_; }

    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
    /// Takes the next fixed step if one is due this frame.
    bool ConsumeFixedStep();

    /// Longest frame the game simulates; longer stalls are cut to this.
    float MaximumDeltaTime() const { return maxDeltaTime_; }
    void SetMaximumDeltaTime(float dt) { maxDeltaTime_ = dt > 0 ? dt : maxDeltaTime_; }

    /// Frames per second the game asks for; -1 means as fast as the display allows.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : -1; }

private:
    float deltaTime_ = 0;
    double time_ = 0;
    std::uint64_t frameCount_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double fixedAccumulator_ = 0;
    float maxDeltaTime_ = 1.0f / 3.0f;
    int targetFrameRate_ = -1;
};

} // namespace orbisk
