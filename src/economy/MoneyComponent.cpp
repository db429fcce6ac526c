#include "economy/MoneyComponent.h"

#include "cref/CrefChecks.h"
#include "cref/Crefs.h"
#include "platform/format/NumberFormat.h"

#include <cmath>
#include <limits>

void MoneyComponent::OnCreate() {
    if (money) {
        money->LoadValue();
        if (auto problem = MoneyProblem(money->Value())) Tavel::Cref::RejectLoadedValue(*money, *problem);
    }
    if (!moneyReal) return;
    moneyReal->LoadValue();
    // The whole-number copy follows the money: a run killed between the two writes
    // must not start with the two disagreeing.
    if (money && moneyReal->Value() != WholeMoney(money->Value())) UpdateMoneyReal();
}

void MoneyComponent::GainMoney(double amount) {
    if (!money) return;
    money->SetValue(money->Value() + amount);
    money->SaveAtFrameEnd();
    UpdateMoneyReal();
    if (!earnings || !(amount > 0)) return;
    earnings->SetValue(earnings->Value() + amount);
    earnings->SaveAtFrameEnd();
}

void MoneyComponent::DecreaseMoney(double amount) {
    if (!money) return;
    money->SetValue(money->Value() - amount);
    if (money->Value() < 0) money->SetValue(0);
    money->SaveAtFrameEnd();
    UpdateMoneyReal();
}

std::uint64_t MoneyComponent::WholeMoney(double v) {
    // Keep the copy in range whatever the amount (money past 2^64 stays at the top).
    if (v >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    if (v > 0) return static_cast<std::uint64_t>(std::trunc(v));
    return 0;
}

void MoneyComponent::UpdateMoneyReal() {
    if (!money || !moneyReal) return;
    moneyReal->SetValue(WholeMoney(money->Value()));
    moneyReal->SaveAtFrameEnd();
}

std::optional<std::string> MoneyComponent::MoneyProblem(double amount) {
    if (std::isfinite(amount) && amount >= 0) return std::nullopt;
    return "holds " + orbisk::FormatGeneral(amount) + ", not an amount of money of zero or more";
}

double MoneyComponent::GetCurrentMoney() const { return money ? money->Value() : 0.0; }
