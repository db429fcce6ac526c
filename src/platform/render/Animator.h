#pragma once
// A small animation controller: named triggers start states, and each state
// plays a scale pose on the object over a short time. It is what a hand
// picture, a button or a badge needs to react to "pressed" and "released"
// without a full animation system. What was triggered is kept (the last few
// names and a count), so tests and the state dump can see it.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tweens.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

/// Plays a scale pose per named trigger.
class Animator : public Component {
public:
    /// One state: the trigger that starts it and the pose it moves to.
    struct State {
        std::string trigger;
        Vec3 scale = Vec3::One();
        float duration = 0.1f;
    };
    /// How many of the latest triggers are remembered, and how much of each name.
    static constexpr std::size_t kHistory = 8;
    static constexpr std::size_t kNameLength = 23;

    /// The states, authored.
    std::vector<State> states;

    /// Starts the state of `trigger` (a name no state has is remembered but plays nothing).
    void SetTrigger(std::string_view trigger);
    /// Triggers set so far.
    std::uint64_t TriggerCount() const { return count_; }
    /// The latest triggers, oldest first (at most kHistory).
    std::vector<std::string_view> RecentTriggers() const;

private:
    struct Noted {
        std::array<char, kNameLength + 1> name{};
        std::size_t length = 0;
    };
    std::array<Noted, kHistory> recent_{};
    std::uint64_t count_ = 0;
    TweenHandle tween_;
};

} // namespace orbisk
