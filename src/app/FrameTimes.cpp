#include "app/FrameTimes.h"

#include <array>

namespace orbisk {

namespace {

// The frame times a browser tab hands out, with how often each comes (out of the weights' sum): a
// 120 Hz display, a 60 Hz one, and the 30, 20 and 10 frames a second of a busy phone or of
// software WebGL. Each is shaken by up to a tenth of itself, as callbacks never land on the dot.
struct Weighted {
    float seconds;
    int weight;
};
constexpr std::array<Weighted, 5> kBrowserFrames{{
    {1.0f / 120, 3},
    {1.0f / 60, 4},
    {1.0f / 30, 3},
    {1.0f / 20, 2},
    {1.0f / 10, 1},
}};
constexpr float kShake = 0.1f;
// One frame in this many is a stall, between these bounds: a tab that was hidden or a page the
// browser starved for a moment.
constexpr int kStallEvery = 400;
constexpr float kShortestStall = 0.25f;
constexpr float kLongestStall = 1.0f;

constexpr int TotalWeight() {
    int sum = 0;
    for (const Weighted& w : kBrowserFrames) sum += w.weight;
    return sum;
}

} // namespace

std::optional<FrameTimeMode> ParseFrameTimeMode(std::string_view text) {
    if (text == "fixed") return FrameTimeMode::fixed;
    if (text == "jitter") return FrameTimeMode::jitter;
    if (text == "stalls") return FrameTimeMode::stalls;
    return std::nullopt;
}

FrameTimes FrameTimes::Fixed(float dt) { return {FrameTimeMode::fixed, dt, 0}; }

FrameTimes FrameTimes::Jittered(std::uint64_t seed, bool stalls) {
    return {stalls ? FrameTimeMode::stalls : FrameTimeMode::jitter, 0, seed};
}

FrameTimes FrameTimes::Of(FrameTimeMode mode, float dt, std::uint64_t seed) {
    return mode == FrameTimeMode::fixed ? Fixed(dt) : Jittered(seed, mode == FrameTimeMode::stalls);
}

float FrameTimes::Next() {
    if (mode_ == FrameTimeMode::fixed) return dt_;
    if (mode_ == FrameTimeMode::stalls && random_.Range(0, kStallEvery) == 0)
        return random_.Range(kShortestStall, kLongestStall);
    int pick = random_.Range(0, TotalWeight());
    for (const Weighted& w : kBrowserFrames) {
        if (pick < w.weight) return w.seconds * (1.0f + random_.Range(-kShake, kShake));
        pick -= w.weight;
    }
    return kBrowserFrames.back().seconds;
}

} // namespace orbisk
