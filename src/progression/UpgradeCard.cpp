#include "progression/UpgradeCard.h"

#include "cref/CrefChecks.h"
#include "cref/Crefs.h"
#include "economy/Extends.h"
#include "economy/MoneyComponent.h"
#include "effects/GameSounds.h"
#include "effects/Heptic.h"
#include "input/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/format/NumberFormat.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "progression/UpgradeIndividual.h"

#include <algorithm>
#include <limits>

namespace {

// Price steps past the end of a card's list, by the rank of the purchase.
struct StepRow {
    std::int32_t fromRank;
    std::uint32_t step0, step1;
};
constexpr StepRow kSteps[] = {
    {0, 25, 100},      {10, 25, 250},     {30, 50, 500},      {50, 100, 1000},     {70, 250, 10000},
    {80, 250, 50000},  {90, 500, 100000}, {110, 750, 100000}, {130, 1000, 100000}, {150, 1500, 1000},
    {200, 2000, 1000}, {250, 5000, 1000}, {300, 10000, 1000},
};

constexpr std::uint64_t kNoPrice = std::numeric_limits<std::uint64_t>::max();

// The step of card index 0 or 1 for a purchase at `rank`: it depends on the rank itself, not on how far
// past the list it lies.
std::uint32_t PriceStep(std::int32_t cardIndex, std::int32_t rank) {
    const StepRow* row = &kSteps[0];
    for (const StepRow& r : kSteps)
        if (rank >= r.fromRank) row = &r;
    return cardIndex == 0 ? row->step0 : row->step1;
}

void SetLabel(const orbisk::Ref<orbisk::TextLabel>& label, std::string_view text) {
    if (orbisk::TextLabel* l = label.Get()) l->SetText(text);
}

void SetRankLabel(const orbisk::Ref<orbisk::TextLabel>& label, std::int32_t rank) {
    char text[24] = "Lv ";
    constexpr std::size_t kPrefix = 3;
    const std::size_t n = orbisk::FormatInteger(text + kPrefix, sizeof text - kPrefix, rank);
    SetLabel(label, std::string_view(text, kPrefix + n));
}

} // namespace

std::int32_t UpgradeCard::Rank() const { return cardCrefInt ? cardCrefInt->Value() : 0; }

void UpgradeCard::OnStart() {
    if (cardCrefInt) {
        cardCrefInt->LoadValue();
        if (auto problem = RankProblem(cardCrefInt->Value(), HighestRank()))
            Tavel::Cref::RejectLoadedValue(*cardCrefInt, *problem);
    }
    UpdateUpgradeByRank();
    BuildUI();
}

void UpgradeCard::UpdateUpgradeByRank() { Invoke<&UpgradeCard::BuildUI>(0.2f); }

std::uint64_t UpgradeCard::GetCurrentCost() const {
    return data ? PriceAt(*data, cardIndex, Rank()) : kNoPrice;
}

std::uint64_t UpgradeCard::PriceAt(const SO_Upgrade& data, std::int32_t cardIndex, std::int32_t rankNow) {
    // A card without prices is never sold (the loader refuses an empty list; this is for hand-built cards).
    if (data.costList.empty()) return kNoPrice;
    const std::vector<std::uint64_t>& list = data.costList;
    // A rank below zero only comes from a save edited by hand; it pays the first price.
    const std::int64_t rank = std::max(rankNow, 0);
    const auto count = static_cast<std::int64_t>(list.size());
    if (rank < count) return list[static_cast<std::size_t>(rank)];
    const std::uint64_t last = list.back();
    if (cardIndex != 0 && cardIndex != 1) return last;
    // In 64 bits: at the steps of the top ranks a 32-bit product would wrap to a price
    // below the last listed one; past the top of the type the price saturates.
    const std::uint64_t extra =
        static_cast<std::uint64_t>(rank - count) * PriceStep(cardIndex, static_cast<std::int32_t>(rank));
    return last > kNoPrice - extra ? kNoPrice : last + extra;
}

bool UpgradeCard::HasRouteLimits() const { return data && !data->maxLevelPerRoute.empty(); }

bool UpgradeCard::IsAtRouteLimit() const {
    if (!HasRouteLimits()) return false;
    const std::vector<std::int32_t>& limits = data->maxLevelPerRoute;
    // The level data keeps the route inside the list; should it stray, the nearest end's limit holds
    // rather than a read past the list.
    const std::int32_t route = routeUpgrade ? routeUpgrade->Value() : 0;
    const std::size_t index = static_cast<std::size_t>(
        std::clamp<std::int64_t>(route, 0, static_cast<std::int64_t>(limits.size()) - 1));
    return Rank() >= limits[index];
}

std::int32_t UpgradeCard::HighestRank() const { return data ? HighestRankOf(*data) : 0; }

std::int32_t UpgradeCard::HighestRankOf(const SO_Upgrade& data) {
    std::int32_t top = data.cardMaxLevel;
    for (std::int32_t limit : data.maxLevelPerRoute) top = std::max(top, limit);
    return top;
}

std::optional<std::string> UpgradeCard::RankProblem(std::int32_t rank, std::int32_t top) {
    if (rank >= 0 && (top <= 0 || rank <= top)) return std::nullopt;
    return "holds rank " + std::to_string(rank) + ", outside 0 to " +
           (top > 0 ? std::to_string(top) : std::string("any"));
}

bool UpgradeCard::isCardMaxed() {
    const std::int32_t rank = Rank();
    // At the top of its type there is no next rank to save.
    if (rank == std::numeric_limits<std::int32_t>::max()) return true;
    return data && data->cardMaxLevel != 0 && rank >= data->cardMaxLevel;
}

void UpgradeCard::BuildUI() {
    const std::uint64_t price = GetCurrentCost();
    SetLabel(nameText, cardName);

    bool maxed = false;
    std::string_view label = "Max";
    if (HasRouteLimits()) {
        maxed = IsAtRouteLimit();
    } else {
        maxed = isCardMaxed(); // may rewrite textOnCard, so it is read after
        label = textOnCard;
    }

    orbisk::UiImage* button = buttonImage.Get();
    if (maxed) {
        SetLabel(costText, label);
        if (orbisk::TextLabel* cost = costText.Get())
            cost->settings.minFontSize = cost->settings.maxFontSize = kMaxedFontSize;
        if (button) button->SetColor(cardGreySprite);
    } else {
        if (button) button->SetColor(cardSprite);
        SetLabel(costText, "$" + Tavel::Genericsystems::Extends::ToMoneyString(price));
        if (button && playerMoney && playerMoney->Value() < price) button->SetColor(cardGreySprite);
    }
    SetRankLabel(levelText, Rank());
    if (offerText) SetLabel(offerText, Offer());
}

void UpgradeCard::OnPressed() {
    if (!canPressAgain) return;
    // The route's limit is a wall the player cannot push: no shake, no sound.
    if (IsAtRouteLimit()) return;
    if (!isCardMaxed()) {
        const std::uint64_t price = GetCurrentCost();
        PlayerController* player = PlayerController::instance.Get();
        MoneyComponent* wallet = player ? player->GetMoneyComp() : nullptr;
        if (price != kNoPrice && wallet && wallet->GetCurrentMoney() >= static_cast<double>(price)) {
            // One commit for the purchase: the rank and the money after it, written before either,
            // so a run killed between the saves below comes back with all of it.
            const std::int32_t next = Rank() + 1;
            wallet->BeginCommit(-static_cast<double>(price), PurchaseGoods(next));
            if (cardCrefInt) {
                cardCrefInt->SetValue(next); // the rank's listeners run here, before the squeeze
                cardCrefInt->SaveValue();
            }
            wallet->DecreaseMoney(static_cast<double>(price));
            wallet->EndCommit();
            PressAnim();
            OnSucces();
            BuildUI();
            return;
        }
    }
    CantPressAnim();
}

CommitGoods UpgradeCard::PurchaseGoods(std::int32_t nextRank) {
    return CommitGoods{.rank = cardCrefInt, .newRank = nextRank};
}

void UpgradeCard::PressAnim() {
    const std::int32_t rank = Rank();
    SetRankLabel(levelText, rank);
    // A first word on the label; the rebuild that follows a purchase writes the final one.
    if (data && rank >= data->cardMaxLevel) SetLabel(costText, "Max");
    GetEngine()
        .GetTweens()
        .Scale(Owner(), 0.9f, 0.1f)
        .OnComplete(orbisk::Callback::Of<&UpgradeCard::PressAnimBack>(*this));
    Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::SoftImpact);
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::CardPress);
}

void UpgradeCard::PressAnimBack() { GetEngine().GetTweens().Scale(Owner(), 1.0f, 0.1f); }

void UpgradeCard::CantPressAnim() {
    canPressAgain = false;
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::Refusal);
    Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::Refusal);
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    tweens.KillAll(Owner());
    tweens.Scale(Owner(), 1.1f, 0.05f);
    tweens.LocalRotate(Owner(), orbisk::Vec3{0, 0, 20}, 0.1f)
        .SetEase(orbisk::Ease::InOutCubic)
        .OnComplete(orbisk::Callback::Of<&UpgradeCard::ShakeOtherWay>(*this));
}

void UpgradeCard::ShakeOtherWay() {
    GetEngine()
        .GetTweens()
        .LocalRotate(Owner(), orbisk::Vec3{0, 0, -20}, 0.2f)
        .SetEase(orbisk::Ease::InOutCubic)
        .OnComplete(orbisk::Callback::Of<&UpgradeCard::ShakeSettle>(*this));
}

void UpgradeCard::ShakeSettle() {
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    tweens.LocalRotate(Owner(), orbisk::Vec3::Zero(), 0.1f).SetEase(orbisk::Ease::InOutCubic);
    tweens.Scale(Owner(), 1.0f, 0.05f);
    canPressAgain = true; // the card is pressable while it swings home
}

std::span<const orbisk::Operation> UpgradeCard::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&UpgradeCard::OnPressed>("OnPressed"),
        orbisk::Op<&UpgradeCard::BuildUI>("BuildUI"),
        orbisk::Op<&UpgradeCard::UpdateUpgradeByRank>("UpdateUpgradeByRank"),
    };
    return ops;
}
