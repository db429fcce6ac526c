/*
 * Keeps the latest trigger names in a ring and replaces the running scale tween when a trigger has
 * a state.
 */
#include "platform/render/Animator.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace orbisk {

void Animator::SetTrigger(std::string_view trigger) {
    const State* state = nullptr;
    // The scan runs to the end, so the last state wins when several share a trigger.
    for (const State& s : states)
        if (s.trigger == trigger) state = &s;
    Noted& noted = recent_[static_cast<std::size_t>(count_ % kHistory)];
    noted.length = std::min(trigger.size(), kNameLength);
    std::copy_n(trigger.data(), noted.length, noted.name.data());
    ++count_;
    if (!state) return;
    tween_.Kill();
    tween_ = GetEngine().GetTweens().Scale(GetTransform(), state->scale, state->duration);
}

std::vector<std::string_view> Animator::RecentTriggers() const {
    std::vector<std::string_view> names;
    // With count_ at 10, entries 2 to 9 are read, from slots 2 to 7 and then 0 and 1.
    const std::uint64_t first = count_ > kHistory ? count_ - kHistory : 0;
    for (std::uint64_t i = first; i < count_; ++i) {
        const Noted& noted = recent_[static_cast<std::size_t>(i % kHistory)];
        names.emplace_back(noted.name.data(), noted.length);
    }
    return names;
}

} // namespace orbisk
