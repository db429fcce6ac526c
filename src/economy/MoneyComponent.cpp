#include "economy/MoneyComponent.h"

#include "cref/Crefs.h"

#include <cmath>
#include <limits>

void MoneyComponent::OnCreate() {
    if (money) money->LoadValue();
    if (moneyReal) moneyReal->LoadValue();
}

void MoneyComponent::GainMoney(double amount) {
    if (!money) return;
    money->SetValue(money->Value() + amount);
    money->SaveValue();
    UpdateMoneyReal();
}

void MoneyComponent::DecreaseMoney(double amount) {
    if (!money) return;
    money->SetValue(money->Value() - amount);
    if (money->Value() < 0) money->SetValue(0);
    money->SaveValue();
    UpdateMoneyReal();
}

void MoneyComponent::UpdateMoneyReal() {
    if (!money || !moneyReal) return;
    // A damaged or hand-edited save may hold NaN or a huge value: keep the copy in range.
    const double v = money->Value();
    std::uint64_t whole = 0;
    if (v >= 18446744073709551615.0)
        whole = std::numeric_limits<std::uint64_t>::max();
    else if (v > 0)
        whole = static_cast<std::uint64_t>(std::trunc(v));
    moneyReal->SetValue(whole);
    moneyReal->SaveValue();
}

double MoneyComponent::GetCurrentMoney() const { return money ? money->Value() : 0.0; }
