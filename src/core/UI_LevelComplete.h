#pragma once
// The level-complete panel. A level is complete when every slot of its board
// is bought and every line is full; then, once the board has held that for a
// moment (the last piece lands, the last line lights up), the panel covers the
// board with the level's number, what the level paid, and a button that moves
// on to the next level. Completion is read from the board itself, never
// saved: a run restarted on a complete board shows the panel again.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/text/TextLabel.h"

#include <span>
#include <string>

namespace orbisk {
class SceneObject;
}

namespace Tavel::Cref {
class CrefINT;
}

/// Watches for a complete level and offers the next one.
class UI_LevelComplete : public orbisk::Component {
public:
    /// How long the board must stay complete before the panel shows, in seconds.
    static constexpr float kShowAfterSeconds = 0.6f;

    /// The panel (shown while the level is complete and the player has not moved on).
    orbisk::Ref<orbisk::SceneObject> panel;
    /// "Level N complete".
    orbisk::Ref<orbisk::TextLabel> title;
    /// What the level paid.
    orbisk::Ref<orbisk::TextLabel> earned;
    /// The level index, for the title.
    Tavel::Cref::CrefINT* currentLevelIndex = nullptr;

    /// True when the current level's board is all bought and every line is full.
    static bool IsLevelComplete();
    /// True while the panel is up.
    bool IsShown() const { return shown_; }
    /// The panel's button: hides the panel and loads the next level.
    void NextLevel();

    void OnStart() override;
    void OnUpdate() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    void Show();
    void Hide();

    bool shown_ = false;
    float completeFor_ = 0;
};
