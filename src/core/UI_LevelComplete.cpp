/*
 * Polls the board every frame and moves between three states: incomplete, complete but still
 * waiting, and shown. OnUpdate makes these moves through Show and Hide, which keep the panel and
 * the upgrade cards opposite to each other. NextLevel leaves the shown state through Hide as well,
 * so the next level starts with its wait at zero.
 */
#include "core/UI_LevelComplete.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "core/GameManager.h"
#include "cref/Crefs.h"
#include "economy/Extends.h"
#include "economy/MoneyComponent.h"
#include "economy/UI_AwayPanel.h"
#include "input/PlayerController.h"
#include "platform/engine/Engine.h"
#include "progression/UnlockManager.h"
#include "progression/UnlockSystem.h"
#include "progression/UpgradeManager.h"

namespace {

// What the level paid, whole money, or 0 without a tally.
std::uint64_t LevelEarnings() {
    PlayerController* player = PlayerController::instance.Get();
    MoneyComponent* money = player ? player->GetMoneyComp() : nullptr;
    if (!money || !money->earnings) return 0;
    return MoneyComponent::WholeMoney(money->earnings->Value());
}

// The level's upgrade cards stay live under the panel; they go while it is up.
void ShowCards(bool show) {
    if (UpgradeManager* cards = UpgradeManager::instance.Get()) cards->Owner().SetActive(show);
}

} // namespace

bool UI_LevelComplete::IsLevelComplete() {
    LineManager* lines = LineManager::instance.Get();
    UnlockManager* locks = UnlockManager::instance.Get();
    // Without the empty check, a board with no lines would pass both loops and count as complete.
    if (!lines || !locks || lines->lines.empty()) return false;
    for (const orbisk::Ref<Line>& ref : lines->lines) {
        const Line* line = ref.Get();
        // A line that is gone makes the level incomplete, whereas a lock that is gone is skipped
        // below.
        if (!line || !line->IsAllFull()) return false;
    }
    for (const orbisk::Ref<UnlockSystem>& ref : locks->UnlockSystems)
        if (const UnlockSystem* lock = ref.Get(); lock && !lock->GetIsUnlocked()) return false;
    return true;
}

void UI_LevelComplete::OnStart() {
    if (orbisk::SceneObject* p = panel.Get()) p->SetActive(false);
}

void UI_LevelComplete::OnUpdate() {
    const UI_AwayPanel* away = awayPanel.Get();
    if (!IsLevelComplete() || (away && away->IsOpen())) {
        // An interruption restarts the whole wait: after 0.5 s complete and one incomplete frame,
        // the board must hold for 0.6 s again.
        completeFor_ = 0;
        if (shown_) Hide();
        return;
    }
    if (shown_) return;
    completeFor_ += GetEngine().GetClock().DeltaTime();
    if (completeFor_ < kShowAfterSeconds) return;
    Show();
}

void UI_LevelComplete::Show() {
    shown_ = true;
    const int level = currentLevelIndex ? currentLevelIndex->Value() : 0;
    // The stored index counts from zero, so 0 reads "Level 1 complete"; a missing index reads the
    // same.
    if (orbisk::TextLabel* t = title.Get()) t->SetText("Level " + std::to_string(level + 1) + " complete");
    if (orbisk::TextLabel* e = earned.Get())
        e->SetText("Earned $" + Tavel::Genericsystems::Extends::ToMoneyString(LevelEarnings()));
    ShowCards(false);
    if (orbisk::SceneObject* p = panel.Get()) p->SetActive(true);
}

void UI_LevelComplete::Hide() {
    shown_ = false;
    completeFor_ = 0;
    ShowCards(true);
    if (orbisk::SceneObject* p = panel.Get()) p->SetActive(false);
}

void UI_LevelComplete::NextLevel() {
    // Hide clears shown_, so a second press finds it false and cannot skip a level.
    if (!shown_) return;
    Hide();
    if (GameManager* game = GameManager::instance.Get()) game->LoadNextLevel();
}

std::optional<orbisk::Vec2> UI_LevelComplete::ButtonScreenPoint() {
    orbisk::UiCanvas* on = canvas.Get();
    orbisk::SceneObject* target = button.Object();
    if (!on || !target || !shown_) return std::nullopt;
    return on->CanvasToScreen(on->RectOf(*target).Center());
}

std::span<const orbisk::Operation> UI_LevelComplete::Operations() const {
    static constexpr orbisk::Operation ops[] = {orbisk::Op<&UI_LevelComplete::NextLevel>("NextLevel")};
    return ops;
}
