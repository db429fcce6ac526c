#include "platform/render/ResolutionScale.h"

#include <algorithm>
#include <cmath>

namespace orbisk {

namespace {

// A window whose middle interval is this far over budget lowers the scale.
constexpr double kLongFactor = 1.2;
// A window has room when its middle interval keeps to the budget within this
// (intervals jitter around the display's refresh) ...
constexpr double kRoomFactor = 1.08;
// ... and at most this many of its frames took longer than one and a half budgets.
constexpr int kRoomyLongFrames = 1;
constexpr double kLongFrameFactor = 1.5;
// One raise multiplies the scale by this; a lowering takes at least this step back.
constexpr float kStep = 1.15f;
// A lowering aims a little under the budget, so the next window does not sit on its edge.
constexpr double kLowerMargin = 0.95;
// Windows with room before the first raise, and the most a raise ever waits.
constexpr int kFirstRaiseAfter = 5;
constexpr int kMostRaiseAfter = 80;
// A lowering within this many windows of a raise undoes that raise.
constexpr int kFailedRaiseWindows = 2;
// The budget when the game sets no frame rate.
constexpr double kDefaultBudgetMs = 1000.0 / 60.0;

} // namespace

ResolutionScale::ResolutionScale(float min, float max)
    : min_(std::min(min, max)), max_(max), scale_(max), raiseAfter_(kFirstRaiseAfter),
      sinceRaise_(kFailedRaiseWindows + 1) {}

void ResolutionScale::Force(float scale) {
    forced_ = true;
    scale_ = std::clamp(scale, min_, max_);
}

bool ResolutionScale::OnFrame(double intervalMs, double budgetMs) {
    if (forced_ || !(intervalMs > 0)) return false;
    intervals_[static_cast<std::size_t>(count_++)] = intervalMs;
    if (count_ < kWindow) return false;
    count_ = 0;
    return EndWindow(budgetMs > 0 ? budgetMs : kDefaultBudgetMs);
}

double ResolutionScale::MedianOfWindow() {
    const auto middle = intervals_.begin() + kWindow / 2;
    std::nth_element(intervals_.begin(), middle, intervals_.end());
    return *middle;
}

bool ResolutionScale::EndWindow(double budgetMs) {
    const int longFrames = static_cast<int>(std::count_if(
        intervals_.begin(), intervals_.end(), [&](double ms) { return ms > budgetMs * kLongFrameFactor; }));
    const double median = MedianOfWindow();
    ++sinceRaise_;
    if (median > budgetMs * kLongFactor) {
        roomyWindows_ = 0;
        if (sinceRaise_ <= kFailedRaiseWindows) raiseAfter_ = std::min(raiseAfter_ * 2, kMostRaiseAfter);
        if (scale_ <= min_) return false;
        // Fill time follows the pixel count, the square of the scale.
        const auto fit = static_cast<float>(std::sqrt(budgetMs / median * kLowerMargin));
        scale_ = std::max(min_, std::min(scale_ * fit, scale_ / kStep));
        return true;
    }
    const bool roomy = median <= budgetMs * kRoomFactor && longFrames <= kRoomyLongFrames;
    roomyWindows_ = roomy ? roomyWindows_ + 1 : 0;
    if (roomyWindows_ < raiseAfter_ || scale_ >= max_) return false;
    roomyWindows_ = 0;
    sinceRaise_ = 0;
    scale_ = std::min(max_, scale_ * kStep);
    return true;
}

} // namespace orbisk
