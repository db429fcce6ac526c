#include "economy/MoneyGainer.h"

#include <algorithm>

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
} // namespace

std::string MoneyGainer::ToMoneyString2(double val) {
    double divisor = 1;
    const char* suffix = orbisk::MoneySuffix(val, divisor);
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
        latestSum_ += amount;
        latest->Retext("+" + ToMoneyString2(latestSum_));
        return;
    }
    UI_FloatingText* text = NextText();
    if (!text) return;
    if (orbisk::Transform* at = spawnPos.Get()) {
        orbisk::Vec3 start = at->Position();
        if (sideStep > 0) {
            start.x = std::clamp(start.x + (nextOnTheRight_ ? sideStep : -sideStep), leftmost, rightmost);
            nextOnTheRight_ = !nextOnTheRight_;
        }
        text->GetTransform().SetPosition(start);
    }
    text->BuilThis("+" + ToMoneyString2(amount), riseTo, 1, 0.5f, 1);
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
