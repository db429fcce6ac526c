/*
 * Reacts to the shared variables of the level with texts, coin bursts and status labels. OnCreate
 * records starting values and subscribes; after that each score or money change is compared with
 * the last value seen, and only a gain produces effects at the pointer. A win sets a flag that
 * opens the R key here and starts a jumping text, whose landing triggers the final burst.
 * OnDestroy unsubscribes and shows the tap hint again that OnStart hid.
 */
#include "core/example/KitLevelFlow.h"

#include "core/UI_Major.h"
#include "core/example/CounterLevel.h"
#include "cref/Crefs.h"
#include "economy/UI_TapToSpeedUp.h"
#include "effects/CoinSpawner.h"
#include "effects/FloatingTextSpawner.h"
#include "leaderboard/LeaderboardController.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"

#include <cmath>

namespace Tavel::Example {

namespace {

// Walks from the object itself up through its parents and returns the nearest canvas, or null when
// the root is passed without finding one.
orbisk::UiCanvas* CanvasAbove(orbisk::SceneObject& object) {
    for (orbisk::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->Object().GetComponent<orbisk::UiCanvas>()) return canvas;
    return nullptr;
}

} // namespace

// Adds or removes the same set of listeners, so both directions stay matched. Removal works by
// equality, which is why each callback is rebuilt from the same method and object. Variables that
// are not set are skipped.
void KitLevelFlow::Subscribe(bool on) {
    const auto change = [on](Tavel::Cref::CrefBase* cref, const orbisk::Callback& cb) {
        if (!cref) return;
        if (on)
            cref->AddEvent(cb);
        else
            cref->RemoveEvent(cb);
    };
    change(levelScore, orbisk::Callback::Of<&KitLevelFlow::OnScore>(*this));
    change(money, orbisk::Callback::Of<&KitLevelFlow::OnMoney>(*this));
    change(win, orbisk::Callback::Of<&KitLevelFlow::OnWin>(*this));
    change(totalScore, orbisk::Callback::Of<&KitLevelFlow::OnTotals>(*this));
    change(bestScore, orbisk::Callback::Of<&KitLevelFlow::OnTotals>(*this));
}

void KitLevelFlow::OnCreate() {
    // Starting values are taken before subscribing, so the first change shows only its own gain:
    // with 500 money already there, a write of 600 counts as 100, not 600.
    lastScore_ = levelScore ? levelScore->Value() : 0;
    lastMoney_ = money ? money->Value() : 0;
    Subscribe(true);
}

void KitLevelFlow::OnDestroy() {
    // The variables outlive this component, so a listener left behind would be called on a
    // destroyed object.
    Subscribe(false);
    // The merge game's tap hint belongs to the game's UI, which outlives this level.
    if (UI_Major* ui = UI_Major::instance.Get())
        if (UI_TapToSpeedUp* hint = ui->GetTapToSpeedUp()) hint->root.SetActive(true);
}

void KitLevelFlow::OnStart() {
    // Nothing here speeds up by tapping: the merge game's hint would only mislead.
    if (UI_Major* ui = UI_Major::instance.Get())
        if (UI_TapToSpeedUp* hint = ui->GetTapToSpeedUp()) hint->root.SetActive(false);
    orbisk::SceneObject* icon = moneyIcon.Get();
    orbisk::Transform* target = coinTarget.Get();
    if (icon && target)
        if (orbisk::UiCanvas* iconCanvas = CanvasAbove(*icon)) {
            // The icon's centre is measured in its own canvas and used as the target's local
            // position; without an icon, a target or a canvas above the icon, the target stays
            // where it was authored.
            const orbisk::Vec2 at = iconCanvas->RectOf(*icon).Center();
            target->SetLocalPosition({at.x, at.y, 0});
        }
    lastScore_ = levelScore ? levelScore->Value() : 0;
    OnTotals();
}

void KitLevelFlow::OnUpdate() {
    // Before the win CounterLevel answers R itself, so waiting for the flag keeps one press from
    // being handled in both places.
    if (won_ && reveal && GetEngine().GetInput().KeyWentDown(orbisk::Key::R)) reveal->InvokeEvent();
}

orbisk::Vec3 KitLevelFlow::PointerOnGround() const {
    const orbisk::Camera* cam = camera.Get();
    if (!cam) return {};
    const orbisk::Ray ray = cam->ScreenPointToRay(GetEngine().GetInput().PointerPosition());
    // A ray almost parallel to the ground would make the division below blow up, so its origin is
    // used instead.
    if (std::fabs(ray.direction.y) < 1e-6f) return ray.origin;
    // Solves for the distance at which the ray reaches y = 0: from a height of 10 with a direction
    // y of -0.5, along is 20, and 10 - 0.5 * 20 = 0.
    const float along = -ray.origin.y / ray.direction.y;
    return ray.origin + ray.direction * along;
}

orbisk::Vec3 KitLevelFlow::PointerInLayer() const {
    const orbisk::Vec2 screen = GetEngine().GetInput().PointerPosition();
    const orbisk::UiCanvas* c = canvas.Get();
    // Converts to the kit canvas's coordinates; with no canvas set, the raw screen position is
    // passed on.
    const orbisk::Vec2 p = c ? c->ScreenToCanvas(screen) : screen;
    return {p.x, p.y, 0};
}

void KitLevelFlow::OnScore() {
    const std::int32_t now = levelScore ? levelScore->Value() : 0;
    const std::int32_t gained = now - lastScore_;
    // Stored before the early return, so a drop also becomes the new starting point: 900, then 0,
    // then 300 shows "+300" for the last step.
    lastScore_ = now;
    if (CounterLevel* level = counter.Get(); level && clicksText)
        clicksText->SetText("Clicks " + std::to_string(level->counter) + " / " +
                            std::to_string(CounterLevel::kWinningClick));
    if (scoreText) scoreText->SetText("Level score " + std::to_string(now));
    // A reset or an unchanged write still refreshes the labels above but throws no text or coins.
    if (gained <= 0) return;
    const orbisk::Vec3 ground = PointerOnGround();
    orbisk::Color faded = scoreColor;
    faded.a = 0;
    Tavel::Genericsystems::FloatingTextSpawner::SpawnFloatingText(
        ground, ground + orbisk::Vec3{0, 0, kTextRise}, "+" + std::to_string(gained), scoreColor, faded,
        kTextSeconds, {});
    if (auto* spawner = coins.Get()) spawner->SpawnCoins(PointerInLayer(), clickCoins, -1, false, true);
}

void KitLevelFlow::OnMoney() {
    const std::uint64_t now = money ? money->Value() : 0;
    const std::uint64_t before = lastMoney_;
    lastMoney_ = now;
    // The amounts are unsigned, so spending has to leave before the subtraction: going from 500 to
    // 400 would otherwise wrap round to an enormous gain.
    if (now <= before) return;
    const std::uint64_t gained = now - before;
    const orbisk::Vec3 ground = PointerOnGround() + orbisk::Vec3{0, 0, -0.8f};
    orbisk::Color faded = moneyColor;
    faded.a = 0;
    Tavel::Genericsystems::FloatingTextSpawner::SpawnFloatingText(
        ground, ground + orbisk::Vec3{0, 0, kTextRise}, "+$" + std::to_string(gained), moneyColor, faded,
        kTextSeconds * 1.3f, {});
    // The amount is capped at 2^30 = 1073741824 before the cast, so it fits a signed 32-bit
    // integer; the floating text above still shows the full gain.
    if (auto* spawner = coins.Get())
        spawner->SpawnCoins(PointerInLayer(),
                            static_cast<std::int32_t>(std::min<std::uint64_t>(gained, 1u << 30)), moneyCoins,
                            false, true);
}

void KitLevelFlow::OnWin() {
    won_ = true;
    if (bannerText) bannerText->SetText("You win! Press R or LEADERBOARD");
    // The closing burst hangs on the text's landing callback, so without a target there is neither
    // text nor burst.
    if (orbisk::Transform* target = winTarget.Get())
        Tavel::Genericsystems::FloatingTextSpawner::SpawnJumpingText(
            PointerOnGround(), *target, "WIN!", moneyColor, kWinJump,
            orbisk::Callback::Of<&KitLevelFlow::WinTextLanded>(*this));
}

void KitLevelFlow::WinTextLanded() {
    // A burst from a world point: the chest, seen through the game camera.
    auto* spawner = coins.Get();
    // Both references are looked up again, because either object may have gone while the text was
    // in the air.
    const orbisk::Transform* target = winTarget.Get();
    if (spawner && target) spawner->SpawnCoins(target->Position(), 12, -1, true, true);
}

void KitLevelFlow::OnTotals() {
    if (!totalText) return;
    totalText->SetText("Total " + std::to_string(totalScore ? totalScore->Value() : 0) + "   Best " +
                       std::to_string(bestScore ? bestScore->Value() : 0));
}

void KitLevelFlow::RevealLeaderboard() {
    if (reveal) reveal->InvokeEvent();
}

void KitLevelFlow::CloseLeaderboard() {
    auto* board = leaderboard.Get();
    // A close request during the animation is dropped, not queued, so the button has to be pressed
    // again afterwards.
    if (!board || board->Animating()) return;
    board->Owner().SetActive(false);
}

std::span<const orbisk::Operation> KitLevelFlow::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&KitLevelFlow::RevealLeaderboard>("RevealLeaderboard"),
        orbisk::Op<&KitLevelFlow::CloseLeaderboard>("CloseLeaderboard"),
    };
    return ops;
}

} // namespace Tavel::Example
