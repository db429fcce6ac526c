#include "economy/MoneyGainer.h"

#include <algorithm>

#include "board/LineManager.h"
#include "cref/Crefs.h"
#include "economy/MoneyComponent.h"
#include "economy/UI_FloatingText.h"
#include "effects/CoinBurst.h"
#include "effects/GameSounds.h"
#include "input/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/format/MoneyText.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/Rounding.h"

#include <cmath>

namespace {
// One coin a payout; the coin budget keeps a busy board to a few a second.
constexpr int kCoinsPerPayout = 1;
// Payments are whole cents.
constexpr int kPaymentDecimals = 2;
// A payout's text moves along its lane for a second, then fades for half a second.
constexpr float kRiseSeconds = 1.0f;
constexpr float kFadeDelay = 1.0f;
constexpr float kFadeSeconds = 0.5f;
} // namespace

std::string MoneyGainer::ToMoneyString2(double val) {
    double divisor = 1;
    const char* suffix = orbisk::MoneySuffix(val, divisor);
    // An undivided amount has no suffix; 2500 with divisor 1000 becomes "2.5 K".
    if (divisor == 1) return orbisk::FormatGeneral(val);
    return orbisk::FormatFixed(val / divisor, 1, 1) + " " + suffix;
}

UI_FloatingText* MoneyGainer::NextText() {
    for (auto& ref : texts_)
        if (UI_FloatingText* t = ref.Get(); t && !t->Showing()) return t;
    return MakeText();
}

UI_FloatingText* MoneyGainer::MakeText() {
    orbisk::SceneObject& copy = GetScene().Instantiate(floatingText);
    UI_FloatingText* text = copy.GetComponent<UI_FloatingText>();
    if (!text) return nullptr;
    text->recycle = true;
    texts_.emplace_back(text);
    return text;
}

void MoneyGainer::OnStart() {
    if (!floatingText) return;
    texts_.reserve(kTextsMadeAtStart);
    while (texts_.size() < static_cast<std::size_t>(kTextsMadeAtStart)) {
        UI_FloatingText* text = MakeText();
        // A failed copy adds nothing to the list, so without this exit the loop would never end.
        if (!text) return;
        text->Owner().SetActive(false);
    }
}

void MoneyGainer::OnDestroy() {
    for (auto& ref : texts_)
        if (UI_FloatingText* t = ref.Get()) GetScene().DestroyAtEndOfFrame(t->Owner());
    texts_.clear();
}

void MoneyGainer::ShowPayout(double amount) {
    const double now = GetEngine().GetClock().Time();
    UI_FloatingText* latest = latest_.Get();
    if (combineSeconds > 0 && latest && latest->Showing() && now - latestTime_ <= combineSeconds) {
        // Cents added to cents, kept to cents: 4.2 + 2.1 must read "+6.3", not the binary sum's 16 figures.
        latestSum_ = orbisk::RoundHalfEven(latestSum_ + amount, kPaymentDecimals);
        latest->Retext("+" + ToMoneyString2(latestSum_));
        return;
    }
    UI_FloatingText* text = NextText();
    if (!text) return;
    // A lane between two close lines leaves a text little travel: on a board whose payouts add up in
    // one text, the one before makes way at once rather than lying beside the new one as it fades.
    if (combineSeconds > 0 && latest && latest != text) latest->FadeOutWithin(0);
    orbisk::Vec3 start = text->GetTransform().Position();
    if (orbisk::Transform* at = spawnPos.Get()) {
        start = at->Position();
        if (sideStep > 0) {
            start.x = std::clamp(start.x + (nextOnTheRight_ ? sideStep : -sideStep), leftmost, rightmost);
            nextOnTheRight_ = !nextOnTheRight_;
        }
    }
    // In the lane towards the line above, as far as it goes without reaching that line's pieces.
    if (const LineManager* lines = LineManager::instance.Get()) {
        RisingTextLane lane = lines->RisingTextLaneNear(start, text->TextSize());
        // Across, it keeps the place it took in turn, over the line or just past its ends.
        lane.from.x = lane.to.x = start.x;
        text->ShowAlong("+" + ToMoneyString2(amount), lane.from, lane.to, kRiseSeconds, kFadeSeconds,
                        kFadeDelay);
    } else {
        text->GetTransform().SetPosition(start);
        text->BuilThis("+" + ToMoneyString2(amount), riseTo, kRiseSeconds, kFadeSeconds, kFadeDelay);
    }
    latest_ = text;
    latestTime_ = now;
    latestSum_ = amount;
}

void MoneyGainer::GainMoney(double payment) {
    const double factor = lastingMultiplier ? static_cast<double>(lastingMultiplier->Value()) : 1.0;
    // Cents, as the line's own payment: the factor is 1 or more, so nothing is ever paid less.
    const double amount = factor > 1.0 && std::isfinite(factor)
                              ? orbisk::RoundHalfEven(payment * factor, kPaymentDecimals)
                              : payment;
    if (floatingText) ShowPayout(amount);
    // A line of zeros pays nothing: no coin, no sound for it.
    if (amount > 0) {
        if (Tavel::Genericsystems::CoinBurst* coins = coinBurst.Get())
            if (orbisk::Transform* at = spawnPos.Get()) coins->Burst(at->Position(), kCoinsPerPayout);
        Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::Payout);
    }
    if (PlayerController* player = PlayerController::instance.Get())
        if (MoneyComponent* wallet = player->GetMoneyComp()) wallet->GainMoney(amount);
}
