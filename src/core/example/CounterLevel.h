#pragma once
// A test level driven by clicks and keys, for trying the framework without
// the merge board: every click raises the level's score (and, with a
// modifier key held, the money), the fifth click wins the level, R asks for
// the leaderboard and S steps the camera back.

#include "core/LevelManager.h"

#include <cstdint>
#include <vector>

namespace orbisk {
class UiCanvas;
}

namespace Tavel::Cref {
class CrefEvent;
class CrefINT;
class CrefULONG;
} // namespace Tavel::Cref

namespace Tavel::Example {

/// The counter level: clicks count toward a win.
class CounterLevel : public LevelManager {
public:
    /// Score a click adds to the level's score.
    static constexpr std::int32_t kScorePerClick = 300;
    /// Money a click adds with Left Shift, Left Control or Left Alt held (in that priority).
    static constexpr std::uint64_t kShiftMoney = 100;
    static constexpr std::uint64_t kControlMoney = 999;
    static constexpr std::uint64_t kAltMoney = 10000;
    /// The click that wins the level.
    static constexpr std::int32_t kWinningClick = 5;

    /// Clicks counted in this level.
    std::int32_t counter = 0;
    Tavel::Cref::CrefINT* playerInlevelScore = nullptr;
    Tavel::Cref::CrefEvent* revealLeadderBoard = nullptr;
    Tavel::Cref::CrefEvent* WinGameEvent = nullptr;
    /// Authored for the hooks of a using game; this level never sends them.
    Tavel::Cref::CrefEvent* LoseGameEvent = nullptr;
    Tavel::Cref::CrefEvent* EndLevelEvent = nullptr;
    Tavel::Cref::CrefULONG* playerMoney = nullptr;
    /// When set, a press on an on-screen button (any raycast-target UI) is not a click. Off by default,
    /// so every press counts; a level with buttons of its own turns it on.
    bool ignorePressesOverUi = false;

    void OnUpdate() override;

private:
    void Click();
    bool PressIsOnUi();

    std::vector<orbisk::UiCanvas*> canvases_;
};

} // namespace Tavel::Example
