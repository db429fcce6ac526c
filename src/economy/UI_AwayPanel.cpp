/*
 * Turns an away payment into the panel's texts and its open and collect steps. Show folds the
 * grant into shown_, rewrites the three labels from that sum and has the money bar hold the added
 * money back; Collect closes the panel and sets off the coins, the count-up, the sound and the
 * haptic. Whether the panel is open is read from the root object's active state, so the order of
 * reading it and changing it matters in both.
 */
#include "economy/UI_AwayPanel.h"

#include "cref/helper/CrefListener.h"
#include "economy/IncomeTextUpdater.h"
#include "economy/MoneyComponent.h"
#include "effects/CoinBurst.h"
#include "effects/GameSounds.h"
#include "effects/Heptic.h"
#include "platform/format/MoneyText.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/Rounding.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerMinute = 60;
constexpr double kMinutesPerHour = 60;
// From here on amounts take the money bar's short form with two decimals, "20.73 K".
constexpr double kShortFormFrom = 1000;
constexpr int kShortFormDecimals = 2;
// The share reads in percent with at most one decimal: "50 %", "12.5 %".
constexpr int kPercentDecimals = 1;

void SetText(const orbisk::Ref<orbisk::TextLabel>& label, const std::string& text) {
    if (orbisk::TextLabel* l = label.Get()) l->SetText(text);
}

} // namespace

std::string UI_AwayPanel::DurationText(double seconds) {
    // Negative input counts as 0. Rounding down to whole minutes comes before the split into
    // hours: 7530 s gives 125 min, then 2 h and a rest of 5, while 45 s reads "0 min".
    const double minutes = std::floor(std::max(seconds, 0.0) / kSecondsPerMinute);
    const double hours = std::floor(minutes / kMinutesPerHour);
    const double rest = minutes - hours * kMinutesPerHour;
    std::string restText = orbisk::FormatFixed(rest, 1, 0) + " min";
    if (hours < 1) return restText;
    const std::string hoursText = orbisk::FormatFixed(hours, 1, 0) + " h";
    return rest > 0 ? hoursText + " " + restText : hoursText;
}

std::string UI_AwayPanel::AmountText(double amount) {
    // Large amounts read as the money bar reads the balance they were added to.
    if (amount >= kShortFormFrom)
        return "+" + orbisk::WholeMoneyText(MoneyComponent::WholeMoney(amount), kShortFormDecimals, true);
    return "+" + orbisk::FormatGeneral(amount);
}

std::string UI_AwayPanel::DetailText(const AwayGrant& grant, double incomeFraction) {
    char income[64];
    const std::size_t len = IncomeTextUpdater::FormatIncomeText(income, sizeof income, grant.incomePerSecond);
    // The length is capped at 63, the buffer less its last byte, so a larger length from the
    // formatter cannot make the string read past the array.
    return orbisk::FormatGeneral(orbisk::RoundHalfEven(incomeFraction * 100, kPercentDecimals)) + " % of " +
           std::string(income, std::min(len, sizeof income - 1)) + " for " + DurationText(grant.paidSeconds);
}

std::string UI_AwayPanel::NoteText(const AwayGrant& grant) {
    // Equal times give no note, and neither does a NaN, because comparing with one is false.
    if (!(grant.awaySeconds > grant.paidSeconds)) return "";
    return "Away " + DurationText(grant.awaySeconds) + ", paid up to " + DurationText(grant.paidSeconds);
}

void UI_AwayPanel::Show(const AwayGrant& grant, double incomeFraction, std::uint64_t wholeMoneyAdded) {
    // Asked before the root is activated below, or a first payment would be added to the sum of an
    // earlier showing.
    if (IsOpen()) {
        shown_.awaySeconds += grant.awaySeconds;
        shown_.paidSeconds += grant.paidSeconds;
        shown_.amount += grant.amount;
        // The rate is replaced, not summed: times and amounts add up over payments, while the
        // detail line quotes the latest income and share.
        shown_.incomePerSecond = grant.incomePerSecond;
    } else {
        shown_ = grant;
    }
    incomeFraction_ = incomeFraction;
    SetText(amountText, AmountText(shown_.amount));
    SetText(detailText, DetailText(shown_, incomeFraction_));
    SetText(noteText, NoteText(shown_));
    // The bar shows the money as it was until the player takes the payment.
    if (auto* label = moneyLabel.Get()) label->HoldBack(wholeMoneyAdded);
    root.SetActive(true);
}

void UI_AwayPanel::Collect() {
    if (!IsOpen()) return;
    // Read while the panel is still open, since ButtonScreenPoint answers nothing once the root is
    // inactive.
    const std::optional<orbisk::Vec2> from = ButtonScreenPoint();
    root.SetActive(false);
    // The coins leave the button for the bar, and the bar counts up as the first of them lands.
    int thrown = 0;
    if (auto* burst = coins.Get(); burst && from) thrown = burst->Shower(*from, kCollectCoins);
    // With no coin thrown there is no landing to wait for, so the count-up starts at once.
    const float delay = thrown > 0 ? Tavel::Genericsystems::CoinBurst::kFlightSeconds : 0.0f;
    if (auto* label = moneyLabel.Get()) label->CountUp(delay, kCountUpSeconds);
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::Collect);
    Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::SoftImpact);
}

bool UI_AwayPanel::IsOpen() const {
    const orbisk::SceneObject* o = root.Object();
    // An inactive parent also makes the panel count as closed.
    return o && o->ActiveInHierarchy();
}

std::optional<orbisk::Vec2> UI_AwayPanel::ButtonScreenPoint() {
    orbisk::UiCanvas* on = canvas.Get();
    orbisk::SceneObject* target = button.Object();
    if (!on || !target || !IsOpen()) return std::nullopt;
    return on->CanvasToScreen(on->RectOf(*target).Center());
}

std::span<const orbisk::Operation> UI_AwayPanel::Operations() const {
    // Static, so the returned span stays valid after the call.
    static constexpr orbisk::Operation ops[] = {orbisk::Op<&UI_AwayPanel::Collect>("Collect")};
    return ops;
}
