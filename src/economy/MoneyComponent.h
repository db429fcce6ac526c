#pragma once
// The player's money: one amount kept in two shared variables, the money
// itself and its whole-number copy that labels and price checks read. Every
// change goes through here. Its saves wait for the end of the frame (money,
// then the whole copy, then the level's earnings), so a frame in which every
// line pays writes each file once; whatever must be on disk before the money
// (a purchase, the last-seen time) is saved at once and so always first.

#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>
#include <string>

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

    /// Adds `amount` (any amount), then updates the whole copy and the level's earnings; all three
    /// are saved at the end of the frame.
    void GainMoney(double amount);
    /// Takes `amount`, never below zero, then updates the whole copy; saved at the end of the frame.
    void DecreaseMoney(double amount);
    /// The whole copy := money truncated toward zero; saved at the end of the frame.
    void UpdateMoneyReal();
    /// The whole-number copy of an amount: its integer part, within 0 and 2^64 - 1.
    static std::uint64_t WholeMoney(double amount);
    /// Why a saved amount of money cannot be played with (not a finite amount of zero or more), or
    /// nothing when it can; the load and an imported save code ask the same.
    static std::optional<std::string> MoneyProblem(double amount);
    double GetCurrentMoney() const;

    /// The saved money comes back as soon as the level exists.
    void OnCreate() override;
};
