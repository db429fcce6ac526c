#pragma once
// How a line pays: a rising "+amount" text over the number, a coin into the
// money bar and its sound, then the money.
// Payouts that come faster than a text can rise (a fast pulse with taps on
// top) may add up in the text that is still rising, so a busy line shows one
// growing "+amount" at a time instead of a pile of texts over each other; and
// the texts that follow one another may start to the left and to the right in
// turn, so a new one never rises into the one still fading above it.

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
namespace Tavel::Cref {
class CrefFLOAT;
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
    /// The world height the text rises to.
    float riseTo = 5;
    /// A payout this many seconds or less after the last text appeared adds to it (0: never).
    float combineSeconds = 0;
    /// Texts start this far left and right of the spawn point in turn (0: all at the point)...
    float sideStep = 0;
    /// The lasting factor of completed boards' stars on every payment (none: 1).
    Tavel::Cref::CrefFLOAT* lastingMultiplier = nullptr;
    /// ...and never left of `leftmost` or right of `rightmost` (world x).
    float leftmost = -1e9f;
    float rightmost = 1e9f;

    /// Shows "+amount" and adds it to the player's money (also for 0).
    void GainMoney(double amount) override;
    /// Payout text of an amount: "12.5", "2.5 K", "1.0 M".
    static std::string ToMoneyString2(double val);

    /// Texts made when the level starts: a line at the top speed that is tapped all along shows
    /// about this many at once, so a running level makes no more.
    static constexpr int kTextsMadeAtStart = 6;

    /// Makes the first texts, so that payouts in play reuse them.
    void OnStart() override;
    /// The texts it keeps go with it (they live outside the level, without a parent).
    void OnDestroy() override;

private:
    /// A payout text to show: a retired one when there is one, else a new copy.
    UI_FloatingText* NextText();
    /// A new copy of the template, kept; null when the template has no text.
    UI_FloatingText* MakeText();

    /// Shows the "+amount" of a payout: in the text still rising when it may take it, else in a new one.
    void ShowPayout(double amount);

    // Texts made so far; they retire instead of being destroyed and are shown again.
    std::vector<orbisk::Ref<UI_FloatingText>> texts_;
    // The text shown last, when it appeared and the sum it shows.
    orbisk::Ref<UI_FloatingText> latest_;
    double latestTime_ = 0;
    double latestSum_ = 0;
    // The side the next text starts on.
    bool nextOnTheRight_ = false;
};
