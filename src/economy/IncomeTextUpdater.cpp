#include "economy/IncomeTextUpdater.h"

#include "board/LineManager.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/format/MoneyText.h"
#include "platform/format/NumberFormat.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view kPerSecond = "/sec";

// Appends `s` at `len` with snprintf's contract: the full length comes back, the buffer stays terminated.
std::size_t Append(char* out, std::size_t cap, std::size_t len, std::string_view s) {
    for (char c : s) {
        if (len + 1 < cap) out[len] = c;
        ++len;
    }
    if (cap > 0) out[std::min(len, cap - 1)] = '\0';
    return len;
}

// The short money form (Extends::ToMoneyString) written into a buffer, because this label is rebuilt every
// frame.
std::size_t ShortMoney(char* out, std::size_t cap, std::uint64_t value) {
    return orbisk::WholeMoneyText(out, cap, value, 2, true);
}

// The income as a whole amount; anything at or past 2^64 (an absurd speed) shows as the largest one.
std::uint64_t WholeIncome(double income) {
    constexpr double kTwoTo64 = 18446744073709551616.0;
    return income >= kTwoTo64 ? std::numeric_limits<std::uint64_t>::max()
                              : static_cast<std::uint64_t>(income);
}

} // namespace

std::size_t IncomeTextUpdater::FormatIncomeText(char* out, std::size_t cap, double income) {
    // Written so that NaN takes the one-decimal form: it has no whole amount to convert.
    std::size_t len = !(income >= 1000.0) ? orbisk::FormatFixed(out, cap, income, 1, 1)
                                          : ShortMoney(out, cap, WholeIncome(income));
    return Append(out, cap, len, kPerSecond);
}

void IncomeTextUpdater::Init() {
    LineManager* lines = LineManager::instance.Get();
    if (!lines) return;
    totalMoney = lines->GetTotalGainMoney();
    ShowIncome(totalMoney);
}

float IncomeTextUpdater::GetSpeedMultiplier() const {
    return (speed ? speed->Value() : 0.0f) * 0.25f * clickMult;
}

void IncomeTextUpdater::OnUpdate() {
    const float dt = GetEngine().GetClock().DeltaTime();
    // The timer is never set back: after the first second the label follows the board every frame.
    timer += dt;
    if (timer > 1) Refresh();
    clickTimer += dt;
    if (clickTimer > kClickWindow) {
        isClicking = false;
        clickTimer = 0;
        clickMult = 1;
    }
    // After the refresh, so a press doubles what is shown from the next frame on.
    if (boardPressed_) {
        boardPressed_ = false;
        isClicking = true;
        clickTimer = 0;
        clickMult = 2;
        StartFlash();
    }
}

double IncomeTextUpdater::IdleIncome() const {
    LineManager* lines = LineManager::instance.Get();
    if (!lines || !speed) return 0;
    const double lasting = lastingMultiplier ? static_cast<double>(lastingMultiplier->Value()) : 1.0;
    return lines->GetTotalGainMoney() * static_cast<double>(speed->Value() * 0.25f) *
           (lasting > 1.0 && std::isfinite(lasting) ? lasting : 1.0);
}

void IncomeTextUpdater::Refresh() {
    if (!LineManager::instance.Get() || !speed) return;
    // The tap factor is 1 or 2, so scaling the idle figure by it is exact.
    totalMoney = IdleIncome() * static_cast<double>(clickMult);
    ShowIncome(totalMoney);
}

void IncomeTextUpdater::ShowIncome(double income) {
    orbisk::TextLabel* label = moneyText.Get();
    if (!label) return;
    // The figure moves only when the board, the speed or the tap factor does: most frames the
    // text would read as before. (NaN, which equals nothing, is formatted once too.)
    const bool same = income == shown_ || (std::isnan(income) && std::isnan(shown_));
    if (label == shownOn_ && same) return;
    shownOn_ = label;
    shown_ = income;
    const std::size_t len = FormatIncomeText(text_, sizeof text_, income);
    // The label does no work when the text reads the same as before.
    label->SetText(std::string_view(text_, std::min(len, sizeof text_ - 1)));
}

void IncomeTextUpdater::StartFlash() {
    colorCor.Stop();
    colorCor = StartRoutine(ColorFlash());
}

orbisk::Routine IncomeTextUpdater::ColorFlash() {
    float t = 0;
    while (t < kFlashTime) {
        t += GetEngine().GetClock().DeltaTime();
        if (orbisk::UiImage* icon = incomeImage.Get())
            icon->SetColor(
                orbisk::Lerp(kFlashColor, orbisk::Color::White(), std::clamp(t / kFlashTime, 0.0f, 1.0f)));
        co_await orbisk::EndOfFrame{};
    }
}

std::span<const orbisk::Operation> IncomeTextUpdater::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&IncomeTextUpdater::Init>("Init"),
        orbisk::Op<&IncomeTextUpdater::MoneyChanged>("MoneyChanged"),
    };
    return ops;
}
