#pragma once
// A card on the upgrade panel. Its rank (how often it was bought) lives in a
// shared variable, so whatever the upgrade drives (the speed card's rank
// picks the pulse speed) reads it there and the card never needs to know.
// The price follows the card's list and, past its end, grows by a step that
// rises with the rank. A press buys when the money suffices and the card is
// not maxed: money taken, rank raised and saved, a squeeze and a soft tap,
// the card rebuilt. Any other press shakes the card and spends nothing.
// Besides its price ("$30") and rank ("Lv 2") a card may say what the next
// purchase gives (its offer), so the player knows what the money buys.

#include "economy/MoneyComponent.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Tavel::Cref {
class CrefINT;
class CrefULONG;
} // namespace Tavel::Cref
namespace orbisk {
class TextLabel;
class UiImage;
} // namespace orbisk
class SO_Upgrade;

/// One upgrade card: price, rank, limits, purchase and the feedback of a press.
class UpgradeCard : public orbisk::Component {
public:
    /// Price steps past the list: 0 and 1 have tables of their own, other indexes keep the last price.
    std::int32_t cardIndex = 0;
    /// Button colour of a card that can be bought (the UI draws rounded rectangles, not pictures).
    orbisk::Color cardSprite = orbisk::Color::White();
    /// Button colour of a maxed or unaffordable card.
    orbisk::Color cardGreySprite{0.55f, 0.55f, 0.55f, 1};
    /// The rank; saved after every purchase.
    Tavel::Cref::CrefINT* cardCrefInt = nullptr;
    /// The title.
    std::string cardName;
    /// Price list and limits.
    const SO_Upgrade* data = nullptr;
    orbisk::Ref<orbisk::TextLabel> costText;
    orbisk::Ref<orbisk::TextLabel> levelText;
    orbisk::Ref<orbisk::TextLabel> nameText;
    /// What the next purchase gives, when the card says.
    orbisk::Ref<orbisk::TextLabel> offerText;
    orbisk::Ref<orbisk::UiImage> buttonImage;
    /// The whole-number money, for the grey look of a card the player cannot pay.
    Tavel::Cref::CrefULONG* playerMoney = nullptr;
    /// Index into the data's route limits.
    Tavel::Cref::CrefINT* routeUpgrade = nullptr;
    /// False while the refusal shake runs.
    bool canPressAgain = true;

    /// Font size of the cost label once the card showed its maxed label.
    static constexpr float kMaxedFontSize = 50;

    /// The rank now (0 without a rank variable).
    std::int32_t Rank() const;
    /// The highest rank the card's data allows (its maximum or its highest route limit); 0 when unbounded.
    std::int32_t HighestRank() const;
    /// The highest rank `data` sells (0: no top).
    static std::int32_t HighestRankOf(const SO_Upgrade& data);
    /// Why a saved rank cannot be played with under the top rank `top` (0: no top), or nothing when it
    /// can; the load and an imported save code ask the same.
    static std::optional<std::string> RankProblem(std::int32_t rank, std::int32_t top);
    /// The maxed label a card shows ("Max"; the add-piece card says "Full" while the tray is full).
    const std::string& TextOnCard() const { return textOnCard; }

    /// Rebuilds the card again in 0.2 s, once what it shows has settled.
    void UpdateUpgradeByRank();
    /// The price of the next purchase.
    std::uint64_t GetCurrentCost() const;
    /// The price rule on its own: what a card of `cardIndex` selling `data` asks at `rank`.
    static std::uint64_t PriceAt(const SO_Upgrade& data, std::int32_t cardIndex, std::int32_t rank);
    /// Writes title, price (or the maxed label), rank and the button's look.
    void BuildUI();
    /// A press on the card's button: buys, shakes, or (at the route's limit) does nothing.
    virtual void OnPressed();
    /// What a purchase does besides raising the rank (nothing for a plain card).
    virtual void OnSucces() {}
    /// What a purchase gives, for its commit: the rank raised to `nextRank`, and whatever OnSucces
    /// will add (a card that gives more says so here, before anything of it is saved).
    virtual CommitGoods PurchaseGoods(std::int32_t nextRank);
    /// What the next purchase gives, in a few words (a plain card says nothing).
    virtual std::string Offer() { return {}; }
    /// True when the card's own maximum is reached.
    virtual bool isCardMaxed();
    /// The squeeze and soft tap of a purchase.
    void PressAnim();
    /// The shake of a refused press; blocks presses until it settles.
    void CantPressAnim();

    /// The rank comes back from its save, then the card builds itself.
    void OnStart() override;
    std::span<const orbisk::Operation> Operations() const override;

protected:
    /// The maxed label; rewritten by the add-piece card.
    std::string textOnCard = "Max";

private:
    bool HasRouteLimits() const;
    bool IsAtRouteLimit() const;
    void PressAnimBack();
    void ShakeOtherWay();
    void ShakeSettle();
};
