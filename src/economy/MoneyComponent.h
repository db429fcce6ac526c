#pragma once
// The player's money: one amount kept in two shared variables, the money
// itself and its whole-number copy that labels and price checks read. Every
// change goes through here and is saved at once.

#include "platform/scene/Component.h"

#include <cstdint>

namespace Tavel::Cref {
class CrefDOUBLE;
class CrefULONG;
} // namespace Tavel::Cref

/// Gains, spends and saves the money.
class MoneyComponent : public orbisk::Component {
public:
    Tavel::Cref::CrefDOUBLE* money = nullptr;
    Tavel::Cref::CrefULONG* moneyReal = nullptr;
    /// What the current level has paid so far (optional), for the level-complete panel.
    Tavel::Cref::CrefDOUBLE* earnings = nullptr;

    /// Adds `amount` (any amount), saves, then updates the whole copy and the level's earnings.
    void GainMoney(double amount);
    /// Takes `amount`, never below zero, saves, then updates the whole copy.
    void DecreaseMoney(double amount);
    /// The whole copy := money truncated toward zero; saved.
    void UpdateMoneyReal();
    /// The whole-number copy of an amount: its integer part, within 0 and 2^64 - 1.
    static std::uint64_t WholeMoney(double amount);
    double GetCurrentMoney() const;

    /// The saved money comes back as soon as the level exists.
    void OnCreate() override;
};
