#pragma once
// How a line pays: a rising "+amount" text over the number, then the money.

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransformRef.h"

#include <string>

/// Pays a line's income to the player.
class MoneyGainer : public orbisk::Component {
public:
    /// Template of the payout text.
    orbisk::Template floatingText;
    /// Where the payout text appears.
    orbisk::TransformRef spawnPos;

    /// Shows "+amount" and adds it to the player's money (also for 0).
    void GainMoney(double amount);
    /// Payout text of an amount: "12.5", "2.5 K", "1.0 M".
    static std::string ToMoneyString2(double val);
};
