#pragma once
// The lock and buy button of a slot. A locked slot shows its button; once
// bought (or restored as bought from the save) the button goes, the slot's
// content appears, the next lock of the chain is revealed and the lines
// recompute their connections. A purchase raises the other prices; each tag
// on the screen says so: it pulses and a small "+$22" rises from it, so a
// price never changes behind the player's back.

#include "board/SlotLock.h"
#include "platform/events/EventHook.h"
#include "platform/object/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Tavel::Cref {
class CrefINT;
namespace Helper {
class CrefListener;
}
} // namespace Tavel::Cref
namespace orbisk {
class ColorTarget;
class TextLabel;
} // namespace orbisk
class UnlockCost;
namespace Tavel::Genericsystems {
class CoinBurst;
}
class UI_FloatingText;

/// Lock of one slot.
class UnlockSystem : public SlotLock {
public:
    orbisk::TransformRef toUnlockRoot;
    orbisk::TransformRef Root;
    orbisk::Ref<orbisk::TextLabel> moneyText;
    /// Invoked at every unlock; slots add their own callback.
    orbisk::EventHook onUnlock;
    bool startAsUnlocked = false;
    bool useJustOneValueForCost = false;
    std::uint64_t customCost = 0;
    orbisk::Ref<UnlockSystem> neighbour;
    const UnlockCost* unlockCost = nullptr;
    /// The shared purchase counter.
    Tavel::Cref::CrefINT* unlockLevel = nullptr;
    /// The id of the slot the lock opens, which a purchase's commit names (-1: not known).
    std::int32_t slotId = -1;
    orbisk::Ref<orbisk::BoxCollider> collider;
    /// The affordability marker: green when the player can pay, red when not.
    orbisk::Ref<orbisk::ColorTarget> circle;
    orbisk::Ref<Tavel::Cref::Helper::CrefListener> crefListener;
    /// The coins that fly into the money bar when the slot is bought (handed in by the level builder).
    orbisk::Ref<Tavel::Genericsystems::CoinBurst> coinBurst;
    /// The text that rises from the tag when a purchase raises its price (handed in by the level builder).
    orbisk::Ref<UI_FloatingText> riseText;
    float costMultiplier = 1.0f;
    /// The current price.
    std::uint64_t cost = 0;
    bool canPress = false;

    bool GetIsUnlocked() const override { return isUnlocked; }
    bool GetStartAsUnlock() const override { return startAsUnlocked; }
    orbisk::EventHook& OnUnlock() override { return onUnlock; }

    /// Level set-up (from the slot's Init): reads the counter; opens a slot that starts unlocked.
    void Init() override;
    /// Why a saved purchase counter cannot be played with on a board of `purchases` prices (outside 0 to
    /// `purchases`), or nothing when it can; the load and an imported save code ask the same.
    static std::optional<std::string> CounterProblem(std::int32_t counter, std::size_t purchases);
    /// Opens the slot: button gone, content shown, next lock revealed, lines reconnected.
    void Unlock() override;
    /// Shows the button and makes it pressable.
    void Reveal() override;
    /// A press on the button: buys when the money suffices, otherwise shakes.
    void OnPressed() override;
    /// Takes a purchase: counter + 1 (saved), then Unlock.
    void Buy();
    /// Recomputes the price and its label; after a purchase, a tag on the screen shows its rise.
    void UpdateCost();
    /// The price rule: base price of the counter plus surcharges, times the multiplier.
    std::uint64_t GetCurrentCost() const;
    /// Recolours the circle by whether the player can pay.
    void CheckCanBuy();
    /// Price text: "999", "1.5K", "2.0M".
    static std::string ToMoneyString2(std::uint64_t val);

    void OnStart() override;
    std::span<const orbisk::Operation> Operations() const override;

    /// The rise a purchase last showed on this tag (0 before any), for the state dump.
    std::uint64_t LastRise() const { return lastRise_; }

private:
    void ShakeSettled();
    void ShowRise(std::uint64_t rise);
    void PulseBack();

    bool isUnlocked = false;
    std::uint64_t lastRise_ = 0;
};
