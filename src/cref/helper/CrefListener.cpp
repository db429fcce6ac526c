/*
 * Runs a virtual OnValueChange when a shared variable changes; it invokes the authored hook and,
 * in the text updaters, then writes the label. The money updater shows the value less a held-back
 * amount: HoldBack adds to it, CountUp starts its decline and OnUpdate advances that each frame.
 * Redraw and HoldBack both take the current amount from HeldBack, so they agree mid-count.
 */
#include "cref/helper/CrefListener.h"

#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/format/MoneyText.h"
#include "platform/text/TextLabel.h"
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// Decimals of the money bar's short form ("20.73 K").
constexpr int kMoneyDecimals = 2;
// Room for the longest short form, "18446744073.71 B".
constexpr std::size_t kMoneyTextRoom = 32;
// A count-up starts fast and slows into the final figure, as a counter settling.
constexpr orbisk::Ease kCountUpEase = orbisk::Ease::OutCubic;

} // namespace

namespace Tavel::Cref::Helper {

void CrefListener::Subscribe() {
    // OnCreate and OnEnable both lead here; the flag keeps the second call from adding the
    // callback again.
    if (!cref || assigned) return;
    cref->AddEvent(Self());
    assigned = true;
}

void CrefListener::Unsubscribe() {
    if (!cref) return;
    cref->RemoveEvent(Self());
    assigned = false;
}

void CrefListener::OnCreate() { Subscribe(); }
void CrefListener::OnEnable() { Subscribe(); }

void CrefListener::OnStart() {
    if (cref && !dynamic_cast<CrefEvent*>(cref) && runOnValueChangeOnStart) OnValueChange();
}

void CrefListener::OnDisable() {
    if (stopListenOnDisable) Unsubscribe();
}

void CrefListener::OnDestroy() { Unsubscribe(); }

void CrefListener::OnValueChange() { OnValueChangeUEvent.Invoke(); }

void CrefTextUpdater::OnValueChange() {
    OnValueChangeUEvent.Invoke();
    if (orbisk::TextLabel* label = _text.Get(); label && cref) label->SetText(cref->ToString());
}

void CrefMoneyTextUpdater::GetUlongValue() {
    if (_moneyCref == cref) return;
    auto* money = dynamic_cast<CrefULONG*>(cref);
    if (!money) return;
    _moneyCref = money;
}

void CrefMoneyTextUpdater::OnStart() {
    CrefListener::OnStart();
    GetUlongValue();
}

void CrefMoneyTextUpdater::OnValueChange() {
    // A change can arrive before OnStart, and Redraw shows nothing until _moneyCref is set.
    GetUlongValue();
    OnValueChangeUEvent.Invoke();
    Redraw();
}

std::uint64_t CrefMoneyTextUpdater::HeldBack() const {
    if (!counting_) return held_;
    if (countAge_ <= 0) return held_;
    if (countAge_ >= countSeconds_) return 0;
    // The returns above leave countSeconds_ positive here, so a zero-length count never divides by
    // zero. With 1000 held, halfway through, the cubic ease gives 0.875 and 125 is still left out.
    const float left = 1 - orbisk::Evaluate(kCountUpEase, countAge_ / countSeconds_);
    return static_cast<std::uint64_t>(std::llround(static_cast<double>(held_) * static_cast<double>(left)));
}

void CrefMoneyTextUpdater::HoldBack(std::uint64_t amount) {
    // Read before counting_ is cleared, since HeldBack would then return the full starting amount.
    // Holding 50 more when 125 is left gives 175.
    held_ = HeldBack() + amount;
    counting_ = false;
    Redraw();
}

void CrefMoneyTextUpdater::CountUp(float delay, float seconds) {
    if (held_ == 0) return;
    counting_ = true;
    // The delay is stored as negative age: 0.5 starts at -0.5, and HeldBack returns all of held_
    // until the age passes zero.
    countAge_ = -std::max(delay, 0.0f);
    countSeconds_ = std::max(seconds, 0.0f);
}

void CrefMoneyTextUpdater::OnUpdate() {
    if (!counting_) return;
    countAge_ += GetEngine().GetClock().DeltaTime();
    if (countAge_ <= 0) return;
    if (countAge_ >= countSeconds_) {
        // Cleared before Redraw, so the last drawing shows the whole value.
        counting_ = false;
        held_ = 0;
    }
    Redraw();
}

void CrefMoneyTextUpdater::Redraw() {
    // A variable that is not whole money has nothing to show in the money form.
    orbisk::TextLabel* label = _text.Get();
    if (!label || !_moneyCref) return;
    const std::uint64_t value = _moneyCref->Value();
    const std::uint64_t out = HeldBack();
    // Money spent while some was held back never shows as less than nothing.
    const std::uint64_t shown = value > out ? value - out : 0;
    char text[kMoneyTextRoom];
    const std::size_t length = orbisk::WholeMoneyText(text, sizeof text, shown, kMoneyDecimals, true);
    label->SetText(std::string_view(text, std::min(length, sizeof text - 1)));
}

} // namespace Tavel::Cref::Helper
