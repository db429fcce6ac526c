#include "economy/AwayEarnings.h"

#include "board/LineManager.h"
#include "cref/Crefs.h"
#include "economy/MoneyComponent.h"
#include "economy/UI_AwayPanel.h"
#include "input/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/format/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Payments are rounded to cents, as the lines' payments are.
constexpr int kPaymentDecimals = 2;
// The last-seen time's range as a double: 2^63 is the first value past it.
constexpr double kTwoTo63 = 9223372036854775808.0;

} // namespace

AwayGrant AwayEarnings::Compute(const AwayRule& rule, std::int64_t lastSeen, double now,
                                double incomePerSecond) {
    AwayGrant grant;
    grant.incomePerSecond = std::isfinite(incomePerSecond) && incomePerSecond > 0 ? incomePerSecond : 0;
    // Nothing was seen before a first start, and a clock that cannot tell the time pays nothing.
    if (lastSeen <= 0 || !std::isfinite(now)) return grant;
    // In floating point: a last-seen time from a hand-edited save may lie anywhere in its range.
    grant.awaySeconds = static_cast<double>(WholeSeconds(now)) - static_cast<double>(lastSeen);
    if (!(grant.awaySeconds >= rule.minimumSeconds)) return grant;
    grant.paidSeconds = std::min(grant.awaySeconds, rule.capSeconds);
    const double amount = orbisk::RoundHalfEven(
        grant.incomePerSecond * rule.incomeFraction * grant.paidSeconds, kPaymentDecimals);
    grant.amount = std::isfinite(amount) && amount > 0 ? amount : 0;
    return grant;
}

std::int64_t AwayEarnings::WholeSeconds(double now) {
    if (!(now > -kTwoTo63)) return std::numeric_limits<std::int64_t>::min();
    if (now >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::floor(now));
}

void AwayEarnings::OnCreate() {
    if (lastSeen) lastSeen->LoadValue();
}

void AwayEarnings::OnUpdate() {
    // The level and its board are in place by the first frame: its starts ran before any update.
    if (!started_) {
        started_ = true;
        CheckNow();
        return;
    }
    sinceCheck_ += static_cast<double>(GetEngine().GetClock().DeltaTime());
    if (sinceCheck_ < rule.saveEverySeconds) return;
    sinceCheck_ = 0;
    CheckNow();
}

double AwayEarnings::IdleIncomePerSecond() const {
    const LineManager* lines = LineManager::instance.Get();
    if (!lines || !speed) return 0;
    // Untouched, the pulse turns at the production speed and every line pays one round each
    // half-turn of it (|sin| falls through the beat once per pi).
    const double roundsPerSecond = static_cast<double>(speed->Value()) / std::numbers::pi;
    const int rounds = roundsToEarnMoney ? std::max(roundsToEarnMoney->Value(), 1) : 1;
    const double lasting = lastingMultiplier ? static_cast<double>(lastingMultiplier->Value()) : 1.0;
    const double factor = std::isfinite(lasting) && lasting > 1.0 ? lasting : 1.0;
    return lines->GetTotalGainMoney() * roundsPerSecond / static_cast<double>(rounds) * factor;
}

void AwayEarnings::CheckNow() {
    PlayerController* player = PlayerController::instance.Get();
    MoneyComponent* wallet = player ? player->GetMoneyComp() : nullptr;
    // Without a level there is nobody to pay: the absence stays on the clock until there is.
    if (!lastSeen || !wallet) return;
    const double now = GetEngine().GetWallClock().Now();
    if (!std::isfinite(now)) return;
    ++checks_;
    last_ = Compute(rule, lastSeen->Value(), now, IdleIncomePerSecond());
    // The last-seen time is the latest time ever recorded: a clock set back leaves it where it is,
    // so setting the clock back and forth pays the same time away only once.
    const std::int64_t seen = std::max(lastSeen->Value(), WholeSeconds(now));
    if (last_.amount <= 0) {
        lastSeen->SetValue(seen);
        lastSeen->SaveValue();
        return;
    }
    // One commit for the payment: the time it is paid up to and the money after it, written
    // before either, so a kill between the saves below neither loses it nor pays it twice.
    wallet->BeginCommit(last_.amount, CommitGoods{.lastSeen = lastSeen, .seenUpTo = seen});
    lastSeen->SetValue(seen);
    lastSeen->SaveValue();
    paid_ += last_.amount;
    const std::uint64_t before = MoneyComponent::WholeMoney(wallet->GetCurrentMoney());
    wallet->GainMoney(last_.amount);
    wallet->EndCommit();
    const std::uint64_t after = MoneyComponent::WholeMoney(wallet->GetCurrentMoney());
    if (UI_AwayPanel* shown = panel.Get()) shown->Show(last_, rule.incomeFraction, after - before);
}
