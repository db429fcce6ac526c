#include "progression/UnlockSystem.h"

#include "board/LineManager.h"
#include "cref/CrefChecks.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefListener.h"
#include "economy/MoneyComponent.h"
#include "economy/UI_FloatingText.h"
#include "effects/CoinBurst.h"
#include "effects/GameSounds.h"
#include "effects/Heptic.h"
#include "input/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/format/MoneyText.h"
#include "platform/format/Rounding.h"
#include "platform/render/AlphaTarget.h"
#include "platform/text/TextLabel.h"
#include "progression/UnlockCost.h"
#include "progression/UnlockManager.h"

#include <algorithm>

namespace {
// 2^64, the first double above every price.
constexpr double kPriceLimit = 18446744073709551616.0;
// A purchase is a moment: a handful of coins at once (the coin budget still has the last word).
constexpr int kPurchaseCoins = 4;
// From here on a price's one decimal would round up to a fourth figure ("100.0K").
constexpr double kHundredsFrom = 99.95;
// A raised price: the tag swells this much and settles, and its "+$22" rises this high over the
// lane it starts in, then fades.
constexpr float kPulseScale = 1.18f;
constexpr float kPulseUpSeconds = 0.12f;
constexpr float kPulseBackSeconds = 0.22f;
constexpr float kRiseHeight = 0.6f;
constexpr float kRiseSeconds = 1.0f;
constexpr float kRiseFadeDelay = 0.9f;
constexpr float kRiseFadeSeconds = 0.5f;
constexpr float kDollarInk = 1.3f;
constexpr float kOwnSlotRise = 0.12f;
// Over its own slot it leans right, away from the piece before it, over the slots still to buy.
constexpr float kOwnSlotAside = 0.35f;
// Its left edge keeps this far right of the tag's slot centre: the piece before it ends 0.725 to
// the left (a slot's pitch less half a piece), and a text never reaches over it.
constexpr float kRiseLeftmost = -0.55f;
// A figure of the rising text is about this wide for its size (the widest, "$", a little more).
constexpr float kRiseCharWidth = 0.62f;
} // namespace

void UnlockSystem::Init() {
    if (unlockLevel) {
        unlockLevel->LoadValue();
        // The counter counts purchases, one per listed price at most.
        if (unlockCost)
            if (auto problem = CounterProblem(unlockLevel->Value(), unlockCost->costs.size()))
                Tavel::Cref::RejectLoadedValue(*unlockLevel, *problem);
    }
    if (startAsUnlocked) Unlock();
    UpdateCost();
}

std::optional<std::string> UnlockSystem::CounterProblem(std::int32_t counter, std::size_t purchases) {
    if (counter >= 0 && static_cast<std::size_t>(counter) <= purchases) return std::nullopt;
    return "holds " + std::to_string(counter) + " purchases, outside 0 to " + std::to_string(purchases);
}

void UnlockSystem::OnStart() {
    CheckCanBuy();
    if (auto* listener = crefListener.Get()) listener->SetEnabled(true);
}

void UnlockSystem::Unlock() {
    Root.SetActive(false);
    toUnlockRoot.SetActive(true);
    isUnlocked = true;
    onUnlock.Invoke();
    if (UnlockManager* manager = UnlockManager::instance.Get()) manager->UpdateCostsAll();
    if (orbisk::BoxCollider* c = collider.Get()) c->SetEnabled(false);
    if (UnlockSystem* next = neighbour.Get(); next && !next->GetIsUnlocked()) next->Reveal();
    if (UnlockManager* manager = UnlockManager::instance.Get())
        manager->ReconnectLines();
    else if (LineManager* lines = LineManager::instance.Get())
        lines->CheckConnections();
}

void UnlockSystem::Reveal() {
    Owner().SetActive(true);
    Root.SetActive(true);
    if (orbisk::BoxCollider* c = collider.Get()) c->SetEnabled(true);
}

void UnlockSystem::OnPressed() {
    PlayerController* player = PlayerController::instance.Get();
    MoneyComponent* wallet = player ? player->GetMoneyComp() : nullptr;
    if (wallet && wallet->GetCurrentMoney() >= static_cast<double>(cost)) {
        // One commit for the purchase: the slot and the money after it, written before either,
        // so a run killed between the saves below comes back with all of it.
        const double price = static_cast<double>(cost);
        wallet->BeginCommit(-price, CommitGoods{.slot = slotId});
        Buy();
        wallet->DecreaseMoney(price);
        wallet->EndCommit();
        Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::Purchase);
        Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::SoftImpact);
        if (Tavel::Genericsystems::CoinBurst* coins = coinBurst.Get())
            coins->Burst(GetTransform().Position(), kPurchaseCoins);
        return;
    }
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::Refusal);
    Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::Refusal);
    GetEngine()
        .GetTweens()
        .PunchRotation(Owner(), {5, 5, 5}, 0.2f, 10, 1)
        .OnComplete(orbisk::Callback::Of<&UnlockSystem::ShakeSettled>(*this));
}

void UnlockSystem::ShakeSettled() {
    GetEngine().GetTweens().LocalRotate(Owner(), orbisk::Vec3::Zero(), 0.1f);
}

void UnlockSystem::Buy() {
    if (unlockLevel) {
        unlockLevel->SetValue(unlockLevel->Value() + 1);
        unlockLevel->SaveValue();
    }
    UnlockManager* manager = UnlockManager::instance.Get();
    if (manager) manager->SetPurchasing(true);
    Unlock();
    if (manager) manager->SetPurchasing(false);
}

std::uint64_t UnlockSystem::GetCurrentCost() const {
    std::uint64_t surcharge = 0;
    if (UnlockManager* manager = UnlockManager::instance.Get()) surcharge = manager->BoughtSurcharge();
    std::uint64_t base = 0;
    if (unlockCost && !unlockCost->costs.empty() && unlockLevel) {
        // The level data keeps the counter inside the list; a save edited by hand
        // may not, and then the last price stands rather than reading past the end.
        const int counter = std::max(unlockLevel->Value(), 0);
        base = unlockCost->costs[std::min<std::size_t>(static_cast<std::size_t>(counter),
                                                       unlockCost->costs.size() - 1)];
    }
    const float total = static_cast<float>(static_cast<double>(AddPrices(base, surcharge)));
    const float price = costMultiplier * total;
    const double rounded = orbisk::RoundHalfEven(static_cast<double>(price), 0);
    if (rounded <= 0) return 0;
    return rounded < kPriceLimit ? static_cast<std::uint64_t>(rounded) : kMaxPrice;
}

void UnlockSystem::UpdateCost() {
    const std::uint64_t before = cost;
    cost = useJustOneValueForCost ? customCost : GetCurrentCost();
    if (orbisk::TextLabel* label = moneyText.Get()) label->SetText("$" + ToMoneyString2(cost));
    const UnlockManager* manager = UnlockManager::instance.Get();
    // Only a tag the player can see, raised by a purchase the player just made, tells of it.
    if (manager && manager->Purchasing() && before > 0 && cost > before && !isUnlocked && Root.Object() &&
        Root.Object()->ActiveInHierarchy())
        ShowRise(cost - before);
}

void UnlockSystem::ShowRise(std::uint64_t rise) {
    lastRise_ = rise;
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    if (orbisk::SceneObject* tag = Root.Object()) {
        tweens.KillAll(*tag);
        tag->GetTransform().SetLocalScale(orbisk::Vec3::One());
        tweens.Scale(*tag, orbisk::Vec3::One() * kPulseScale, kPulseUpSeconds)
            .SetEase(orbisk::Ease::OutQuad)
            .OnComplete(orbisk::Callback::Of<&UnlockSystem::PulseBack>(*this));
    }
    UI_FloatingText* text = riseText.Get();
    if (!text) return;
    // It keeps to the lane towards the line above, where rising texts keep off the pieces.
    const orbisk::Vec3 at = GetTransform().Position();
    const std::string label = "+$" + ToMoneyString2(rise);
    if (const LineManager* lines = LineManager::instance.Get()) {
        // Its "$" reaches above and below the figures the lane makes room for.
        RisingTextLane lane = lines->RisingTextLaneNear(at, text->TextSize() * kDollarInk);
        // Between two close lines there is no room: it rises over its own slot instead, which a lock
        // keeps empty, as do the slots to buy after it.
        if (!lane.fits) {
            lane.from = {at.x + kOwnSlotAside, lane.from.y, at.z};
            lane.to = {at.x + kOwnSlotAside, lane.from.y, at.z + kOwnSlotRise};
        }
        // A long rise ("+$1.4K") is wider than the slot: it moves right rather than over the piece
        // before its tag.
        const float halfWidth = 0.5f * kRiseCharWidth * text->TextSize() * static_cast<float>(label.size());
        const float least = at.x + kRiseLeftmost + halfWidth;
        if (lane.from.x < least) {
            lane.to.x += least - lane.from.x;
            lane.from.x = least;
        }
        text->ShowAlong(label, lane.from, lane.to, kRiseSeconds, kRiseFadeSeconds, kRiseFadeDelay);
    } else {
        text->GetTransform().SetPosition(at);
        text->BuilThis(label, at.y + kRiseHeight, kRiseSeconds, kRiseFadeSeconds, kRiseFadeDelay);
    }
}

void UnlockSystem::PulseBack() {
    if (orbisk::SceneObject* tag = Root.Object())
        GetEngine()
            .GetTweens()
            .Scale(*tag, orbisk::Vec3::One(), kPulseBackSeconds)
            .SetEase(orbisk::Ease::OutQuad);
}

std::string UnlockSystem::ToMoneyString2(std::uint64_t val) {
    // Three figures at most ("$2.9K", "$32.4K", "$101K"), so that a price fits its badge.
    double divisor = 1;
    orbisk::MoneySuffix(static_cast<double>(val), divisor);
    const bool hundreds = static_cast<double>(val) / divisor >= kHundredsFrom;
    return orbisk::WholeMoneyText(val, hundreds ? 0 : 1, false);
}

void UnlockSystem::CheckCanBuy() {
    PlayerController* player = PlayerController::instance.Get();
    if (!player) return;
    MoneyComponent* wallet = player->GetMoneyComp();
    const bool canPay = wallet && wallet->GetCurrentMoney() >= static_cast<double>(cost);
    if (orbisk::ColorTarget* marker = circle.Get())
        marker->SetColor(canPay ? orbisk::Color{0, 1, 0, 1} : orbisk::Color{1, 0, 0, 1});
}

std::span<const orbisk::Operation> UnlockSystem::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&UnlockSystem::CheckCanBuy>("CheckCanBuy"),
        orbisk::Op<&UnlockSystem::UpdateCost>("UpdateCost"),
        orbisk::Op<&UnlockSystem::OnPressed>("OnPressed"),
    };
    return ops;
}
