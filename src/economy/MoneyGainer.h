#pragma once
// How a line pays: a rising "+amount" text over the number, a coin into the
// money bar and its sound, then the money.

#include "board/LinePayout.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransformRef.h"

#include <string>
#include <vector>

class UI_FloatingText;
namespace Tavel::Genericsystems {
class CoinBurst;
}

/// Pays a line's income to the player.
class MoneyGainer : public LinePayout {
public:
    /// Template of the payout text.
    orbisk::Template floatingText;
    /// Where the payout text appears.
    orbisk::TransformRef spawnPos;
    /// The coins that fly into the money bar (handed in by the level builder; none in bare tests).
    orbisk::Ref<Tavel::Genericsystems::CoinBurst> coinBurst;

    /// Shows "+amount" and adds it to the player's money (also for 0).
    void GainMoney(double amount) override;
    /// Payout text of an amount: "12.5", "2.5 K", "1.0 M".
    static std::string ToMoneyString2(double val);

    /// The texts it keeps go with it (they live outside the level, without a parent).
    void OnDestroy() override;

private:
    /// A payout text to show: a retired one when there is one, else a new copy.
    UI_FloatingText* NextText();

    // Texts made so far; they retire instead of being destroyed and are shown again.
    std::vector<orbisk::Ref<UI_FloatingText>> texts_;
};
