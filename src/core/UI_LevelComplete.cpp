/*
 * Each frame the code reads the live board and, once it has stayed complete long enough, opens a
 * panel with the level's number, earnings and stars. The update drives everything: it times the
 * hold, opens or closes the panel and ends the vibration. One tally of the board feeds both the
 * star preview and the reward banked on the button press. The panel's own flag guards the button,
 * so a press counts only while the panel is up.
 */
#include "core/UI_LevelComplete.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "core/GameManager.h"
#include "core/LastingLayer.h"
#include "cref/Crefs.h"
#include "economy/Extends.h"
#include "economy/MoneyComponent.h"
#include "economy/UI_AwayPanel.h"
#include "effects/CoinShower.h"
#include "effects/GameSounds.h"
#include "effects/Heptic.h"
#include "input/PlayerController.h"
#include "platform/engine/Engine.h"
#include "progression/UnlockManager.h"
#include "progression/UnlockSystem.h"
#include "progression/UpgradeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The completion's vibration: strong and round rather than sharp.
constexpr float kBurstIntensity = 0.9f;
constexpr float kBurstSharpness = 0.4f;

// What the level paid, whole money, or 0 without a tally.
std::uint64_t LevelEarnings() {
    // The total comes from the tally of payments, not from the wallet, so money already spent
    // still counts.
    PlayerController* player = PlayerController::instance.Get();
    MoneyComponent* money = player ? player->GetMoneyComp() : nullptr;
    if (!money || !money->earnings) return 0;
    return MoneyComponent::WholeMoney(money->earnings->Value());
}

// "×1.7": a factor with one decimal, or two below 10 when one would hide a star's worth.
std::string FactorText(double factor) {
    const double rounded = std::round(factor * 10.0) / 10.0;
    char text[32];
    std::snprintf(text, sizeof text, "\u00d7%.1f", rounded);
    return text;
}

// The level's upgrade cards stay live under the panel; they go while it is up.
void ShowCards(bool show) {
    if (UpgradeManager* cards = UpgradeManager::instance.Get()) cards->Owner().SetActive(show);
}

} // namespace

// An empty list of lines returns false, because otherwise both loops would find nothing wrong and
// a board with no lines would pass as complete.
bool UI_LevelComplete::IsLevelComplete() {
    LineManager* lines = LineManager::instance.Get();
    UnlockManager* locks = UnlockManager::instance.Get();
    if (!lines || !locks || lines->lines.empty()) return false;
    for (const orbisk::Ref<Line>& ref : lines->lines) {
        const Line* line = ref.Get();
        // A dead line reference makes the board incomplete, while a dead lock reference below is
        // merely skipped.
        if (!line || !line->IsAllFull()) return false;
    }
    for (const orbisk::Ref<UnlockSystem>& ref : locks->UnlockSystems)
        if (const UnlockSystem* lock = ref.Get(); lock && !lock->GetIsUnlocked()) return false;
    return true;
}

// Each live line adds its highest piece level, so slots holding 2, 5 and 3 give 5, and a line
// without pieces gives 0. A dead line adds no entry at all. The best line and the price scale are
// running maximums, and a missing manager or wallet leaves its fields at their defaults.
BoardTally UI_LevelComplete::TallyBoard() {
    BoardTally tally;
    if (LineManager* lines = LineManager::instance.Get())
        for (const orbisk::Ref<Line>& ref : lines->lines) {
            const Line* line = ref.Get();
            if (!line) continue;
            int top = 0;
            for (const auto& slot : line->placementPoints)
                if (const PlacementPoint* p = slot.Get(); p && p->IsFull())
                    top = std::max(top, p->GetLevel());
            tally.topLevelOfLine.push_back(top);
            tally.bestLine = std::max(tally.bestLine, line->CalculateMoneyGain());
        }
    if (UnlockManager* locks = UnlockManager::instance.Get())
        for (const orbisk::Ref<UnlockSystem>& ref : locks->UnlockSystems)
            if (const UnlockSystem* lock = ref.Get())
                tally.priceScale = std::max(tally.priceScale, static_cast<double>(lock->cost));
    PlayerController* player = PlayerController::instance.Get();
    if (MoneyComponent* money = player ? player->GetMoneyComp() : nullptr)
        tally.leftover = money->GetCurrentMoney();
    tally.earned = static_cast<double>(LevelEarnings());
    return tally;
}

void UI_LevelComplete::OnStart() {
    if (orbisk::SceneObject* p = panel.Get()) p->SetActive(false);
}

// The vibration countdown comes first because the later returns, above all the one for a panel
// already shown, would otherwise keep it from running out.
void UI_LevelComplete::OnUpdate() {
    if (burstLeft_ > 0) {
        burstLeft_ -= GetEngine().GetClock().DeltaTime();
        if (burstLeft_ <= 0) Tavel::Genericsystems::Heptic::StopContunious();
    }
    const UI_AwayPanel* away = awayPanel.Get();
    if (!IsLevelComplete() || (away && away->IsOpen())) {
        // The hold must be unbroken: a board that stops being complete, or an open away panel,
        // restarts the wait and takes down a panel already up.
        completeFor_ = 0;
        if (shown_) Hide();
        return;
    }
    if (shown_) return;
    // With frames of 0.25 s the sum goes 0.25, 0.5, 0.75, so the third frame passes 0.6 and opens
    // the panel.
    completeFor_ += GetEngine().GetClock().DeltaTime();
    if (completeFor_ < kShowAfterSeconds) return;
    Show();
}

void UI_LevelComplete::Show() {
    shown_ = true;
    const int level = currentLevelIndex ? currentLevelIndex->Value() : 0;
    // The index counts from zero, so index 0 reads "Level 1 complete". Widening before adding one
    // keeps the largest int from overflowing.
    if (orbisk::TextLabel* t = title.Get())
        t->SetText("Level " + std::to_string(static_cast<long long>(level) + 1) + " complete");
    if (orbisk::TextLabel* e = earned.Get())
        e->SetText("Earned $" + Tavel::Genericsystems::Extends::ToMoneyString(LevelEarnings()));
    ShowStars(level);
    ShowCards(false);
    if (orbisk::SceneObject* p = panel.Get()) p->SetActive(true);
    // The moment: a fanfare, a burst of vibration and coins raining over the card.
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::LevelComplete);
    Tavel::Genericsystems::Heptic::PlayContunious(GetScene(), kBurstIntensity, kBurstSharpness);
    burstLeft_ = kBurstSeconds;
    if (Tavel::Genericsystems::CoinShower* coins = shower.Get()) coins->Rain();
}

// Without a lasting record both labels keep the text they had.
void UI_LevelComplete::ShowStars(int level) {
    if (!lasting) return;
    // A board rewarded before (a run stopped between the reward and the next level) shows the
    // reward it had; it earns nothing more.
    const bool banked = lasting->Rewarded(level);
    const StarAward award =
        banked ? StarAward{lasting->Progress().lastLineStars, lasting->Progress().lastMoneyStars}
               : StarsFor(lasting->rule, TallyBoard());
    if (orbisk::TextLabel* s = stars.Get()) {
        std::string text = "+" + std::to_string(award.Total()) + " \u2605";
        if (award.moneyStars > 0)
            text += "  (lines " + std::to_string(award.lineStars) + ", money " +
                    std::to_string(award.moneyStars) + ")";
        s->SetText(text);
    }
    // A rewarded board shows the multiplier as it stands, a new one the multiplier its award would
    // give.
    if (orbisk::TextLabel* b = bonus.Get())
        b->SetText("Every payout " +
                   FactorText(banked ? lasting->Multiplier() : lasting->MultiplierWith(award.Total())) +
                   " from now on");
}

void UI_LevelComplete::Hide() {
    shown_ = false;
    // Update stops counting once the time left is zero, so a vibration still running has to be
    // stopped here.
    if (burstLeft_ > 0) Tavel::Genericsystems::Heptic::StopContunious();
    burstLeft_ = 0;
    completeFor_ = 0;
    ShowCards(true);
    if (orbisk::SceneObject* p = panel.Get()) p->SetActive(false);
}

// Hiding clears the shown flag, so a second press returns at once and cannot bank or load again.
void UI_LevelComplete::NextLevel() {
    if (!shown_) return;
    // The stars are banked before the level index moves: see LastingLayer.
    if (lasting && currentLevelIndex)
        lasting->Complete(currentLevelIndex->Value(), TallyBoard(), GetEngine().GetDataFolder());
    Hide();
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::NextLevel);
    if (GameManager* game = GameManager::instance.Get()) game->LoadNextLevel();
}

std::optional<orbisk::Vec2> UI_LevelComplete::ButtonScreenPoint() {
    orbisk::UiCanvas* on = canvas.Get();
    orbisk::SceneObject* target = button.Object();
    if (!on || !target || !shown_) return std::nullopt;
    return on->CanvasToScreen(on->RectOf(*target).Center());
}

// The table is static because the returned span only points at it and must outlive the call.
std::span<const orbisk::Operation> UI_LevelComplete::Operations() const {
    static constexpr orbisk::Operation ops[] = {orbisk::Op<&UI_LevelComplete::NextLevel>("NextLevel")};
    return ops;
}
