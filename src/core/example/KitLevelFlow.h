#pragma once
// What the kit level does around its counter level, so that each piece of
// the kit can be seen at work: every click throws a "+300" into the world
// and a coin burst into the money counter (a money click adds its own text
// and a burst that carries the amount), the status card follows the
// scores, the win sends a text jumping onto the chest that ends in a burst
// from there, and the leaderboard opens from a button or, once the counter
// level has finished, from R (the counter level stops listening after its
// win).

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orbisk {
class Camera;
class SceneObject;
class TextLabel;
class UiCanvas;
} // namespace orbisk
namespace Tavel::Cref {
class CrefEvent;
class CrefINT;
class CrefULONG;
} // namespace Tavel::Cref
namespace Tavel::GenericSystems {
class CoinSpawner;
}
namespace Tavel::UI::Leaderboard {
class LeaderboardController;
}

namespace Tavel::Example {

class CounterLevel;

/// The kit level's reactions and status texts.
class KitLevelFlow : public orbisk::Component {
public:
    /// How far up the board a click's text glides, in world units, and for how long.
    static constexpr float kTextRise = 2.2f;
    static constexpr float kTextSeconds = 0.9f;
    /// Height of the win text's hop.
    static constexpr float kWinJump = 2.5f;

    orbisk::Ref<CounterLevel> counter;
    orbisk::Ref<Tavel::UI::Leaderboard::LeaderboardController> leaderboard;
    orbisk::Ref<Tavel::GenericSystems::CoinSpawner> coins;
    /// Where the coins fly: placed on the money counter's coin when the level starts.
    orbisk::TransformRef coinTarget;
    /// The money counter's coin (in the game's own UI) and the kit's canvas.
    orbisk::Ref<orbisk::SceneObject> moneyIcon;
    orbisk::Ref<orbisk::UiCanvas> canvas;
    orbisk::Ref<orbisk::Camera> camera;
    /// Where the win text lands (the chest's top).
    orbisk::TransformRef winTarget;

    Tavel::Cref::CrefINT* levelScore = nullptr;
    Tavel::Cref::CrefINT* totalScore = nullptr;
    Tavel::Cref::CrefINT* bestScore = nullptr;
    Tavel::Cref::CrefULONG* money = nullptr;
    Tavel::Cref::CrefEvent* win = nullptr;
    Tavel::Cref::CrefEvent* reveal = nullptr;

    orbisk::Ref<orbisk::TextLabel> clicksText;
    orbisk::Ref<orbisk::TextLabel> scoreText;
    orbisk::Ref<orbisk::TextLabel> totalText;
    orbisk::Ref<orbisk::TextLabel> bannerText;

    /// Coins of a click's burst, and of a money click's burst (which carries the amount).
    std::int32_t clickCoins = 4;
    std::int32_t moneyCoins = 8;
    orbisk::Color scoreColor{1, 1, 1, 1};
    orbisk::Color moneyColor{1.0f, 0.84f, 0.30f, 1};

    /// The on-screen buttons by name, for tests and the state dump.
    std::vector<std::pair<std::string, orbisk::Ref<orbisk::SceneObject>>> buttons;

    /// Sends the leaderboard signal (the on-screen button).
    void RevealLeaderboard();
    /// Hides the leaderboard unless its animation still runs.
    void CloseLeaderboard();
    /// True once the win has been sent.
    bool Won() const { return won_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    void OnScore();
    void OnMoney();
    void OnWin();
    void OnTotals();
    void WinTextLanded();
    orbisk::Vec3 PointerOnGround() const;
    orbisk::Vec3 PointerInLayer() const;
    void Subscribe(bool on);

    std::int32_t lastScore_ = 0;
    std::uint64_t lastMoney_ = 0;
    bool won_ = false;
};

} // namespace Tavel::Example
