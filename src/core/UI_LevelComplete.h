#pragma once
// The level-complete panel. A level is complete when every slot of its board
// is bought and every line is full; then, once the board has held that for a
// moment (the last piece lands, the last line lights up), the panel covers the
// board with the level's number, what the level paid, and a button that moves
// on to the next level. The panel shows what the board earns for good (its
// stars, and what they add to every later payout); the button banks them
// before the next level is made. Completion is read from the board itself, never
// saved: a run restarted on a complete board shows the panel again. While
// the panel of earnings while away is open, this one waits behind it: the two
// buttons overlap on the screen, and a press on one must not reach the other.

#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"

#include <optional>
#include <span>
#include <string>

class LastingLayer;
namespace Tavel::Genericsystems {
class CoinShower;
}
struct BoardTally;
class UI_AwayPanel;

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
    /// The stars the board earns, and what every later payout gains by them (optional).
    orbisk::Ref<orbisk::TextLabel> stars;
    orbisk::Ref<orbisk::TextLabel> bonus;
    /// The coins that rain over the panel as it shows (optional).
    orbisk::Ref<Tavel::Genericsystems::CoinShower> shower;
    /// How long the completion's vibration lasts, seconds.
    static constexpr float kBurstSeconds = 0.45f;
    /// What lasts between boards (optional): the button banks the board's stars there.
    LastingLayer* lasting = nullptr;
    /// The button's object and the canvas it is drawn on, for where a finger presses it.
    orbisk::TransformRef button;
    orbisk::Ref<orbisk::UiCanvas> canvas;
    /// The level index, for the title.
    Tavel::Cref::CrefINT* currentLevelIndex = nullptr;
    /// The panel of earnings while away (optional): this panel waits while that one is open.
    orbisk::Ref<UI_AwayPanel> awayPanel;

    /// True when the current level's board is all bought and every line is full.
    static bool IsLevelComplete();
    /// True while the panel is up.
    bool IsShown() const { return shown_; }
    /// The panel's button: hides the panel and loads the next level.
    void NextLevel();
    /// The current board as the lasting reward reads it.
    static BoardTally TallyBoard();
    /// The middle of the button in screen pixels (y down), while the panel is shown.
    std::optional<orbisk::Vec2> ButtonScreenPoint();

    void OnStart() override;
    void OnUpdate() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    void Show();
    void Hide();
    void ShowStars(int level);

    bool shown_ = false;
    float completeFor_ = 0;
    float burstLeft_ = 0;
};
