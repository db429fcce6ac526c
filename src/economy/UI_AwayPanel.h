#pragma once
// The "While you were away" panel: a dimmed screen and a card that says what
// the time away earned, with one button that takes it. The money is in the
// wallet, and saved, before the panel opens (AwayEarnings pays, then shows),
// so leaving the game with it open loses nothing. A second payment while it
// is open adds to what it shows.
//
// What the button does is show the payment arriving: the money bar holds the
// payment back while the panel is open, and on "Collect" coins fly from the
// button into the bar, which counts up from the old amount to the new one as
// they land, with a sound and a tap of the phone. None of it touches the
// money itself.

#include "economy/AwayEarnings.h"
#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orbisk {
class TextLabel;
class UiCanvas;
} // namespace orbisk
namespace Tavel::Cref::Helper {
class CrefMoneyTextUpdater;
}
namespace Tavel::Genericsystems {
class CoinBurst;
}

/// Tells the player what the time away paid, until its button is pressed.
class UI_AwayPanel : public orbisk::Component {
public:
    /// What opens and closes: the backdrop with the card on it.
    orbisk::TransformRef root;
    /// The paid amount, "+21.60 K".
    orbisk::Ref<orbisk::TextLabel> amountText;
    /// How it was worked out, "50 % of 12.0/sec for 1 h".
    orbisk::Ref<orbisk::TextLabel> detailText;
    /// Said only when the cap cut the time short, "Away 10 h 5 min, paid up to 2 h".
    orbisk::Ref<orbisk::TextLabel> noteText;
    /// The button's object and the canvas it is drawn on, for where a finger presses it.
    orbisk::TransformRef button;
    orbisk::Ref<orbisk::UiCanvas> canvas;
    /// The money bar's label, which holds the payment back until "Collect" counts it in (optional).
    orbisk::Ref<Tavel::Cref::Helper::CrefMoneyTextUpdater> moneyLabel;
    /// The coins that fly into the money bar (optional).
    orbisk::Ref<Tavel::Genericsystems::CoinBurst> coins;

    /// Coins a collect throws, at most (the pool may have fewer free).
    static constexpr int kCollectCoins = 8;
    /// How long the money bar takes to count the payment in, seconds.
    static constexpr float kCountUpSeconds = 0.9f;

    /// Opens (or, when open, adds to) the panel for `grant`, paid at `incomeFraction` of the income;
    /// `wholeMoneyAdded` is what the payment added to the whole money, which the money bar holds back.
    void Show(const AwayGrant& grant, double incomeFraction, std::uint64_t wholeMoneyAdded);
    /// The button: closes the panel and shows the payment arriving in the money bar.
    void Collect();
    bool IsOpen() const;
    /// What the panel shows: the sum of the payments since it opened.
    const AwayGrant& Shown() const { return shown_; }
    /// The middle of the button in screen pixels (y down), while the panel is open.
    std::optional<orbisk::Vec2> ButtonScreenPoint();

    /// A duration as the panel says it: "2 h 5 min", "2 h", "59 min" (whole minutes, rounded down).
    static std::string DurationText(double seconds);
    /// The amount line: "+360.5" below 1000, then the money bar's short form, "+20.73 K".
    static std::string AmountText(double amount);
    /// The line under the amount: the share, the income and the time paid for.
    static std::string DetailText(const AwayGrant& grant, double incomeFraction);
    /// The cap's note: empty unless the time away was longer than the time paid for.
    static std::string NoteText(const AwayGrant& grant);

    std::span<const orbisk::Operation> Operations() const override;

private:
    AwayGrant shown_;
    double incomeFraction_ = 0;
};
