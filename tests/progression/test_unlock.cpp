/*
 * Checks how locked board slots are priced and bought, on small boards written as text. A test
 * fills the shared price list, sets the purchase counter or the money if it needs to, and has the
 * locks work out their prices, since each lock keeps its price in a stored field. It then opens a
 * slot by a press, which takes money and raises the counter, or by a direct unlock, which does
 * neither. Both re-price the locks that remain, so the tests read the new prices straight
 * afterwards.
 */
#include "../board/BoardFixture.h"
#include "../effects/FeedbackProbe.h"

#include "economy/MoneyComponent.h"
#include "economy/UI_FloatingText.h"
#include "input/PlayerController.h"
#include "platform/render/AlphaTarget.h"
#include "platform/text/TextLabel.h"
#include "progression/UnlockManager.h"
#include "progression/UnlockSystem.h"

#include <gtest/gtest.h>

#include <limits>

namespace orbisk::testing {
namespace {

// Takes the line and the position in it, both from zero. The reference cast throws std::bad_cast
// if the slot's unlock object is of another type, so a wrong set-up fails here and not later.
UnlockSystem& LockOf(BoardFixture& b, std::size_t l, std::size_t i) {
    return dynamic_cast<UnlockSystem&>(*b.Slot(l, i).GetUnlockSystem());
}

TEST(UnlockPrice, CostsSurchargesAndMultiplierTable) {
    // One line of four locked slots sharing one price list and counter.
    BoardFixture b({".###"});
    // The purchase counter picks the entry: at 0 it is 100, and 1.5 x 100 gives 150. After one
    // purchase it is 250, and the surcharge goes on before the multiplier.
    b.prices.costs = {100, 250, 400, 500};
    b.prices.additive = 50;
    for (std::size_t i = 1; i < 4; ++i) LockOf(b, 0, i).costMultiplier = 1.5f;
    UnlockManager::instance->UpdateCostsAll();
    EXPECT_EQ(LockOf(b, 0, 1).cost, 150u) << "counter 0, nothing bought";
    b.money.SetValue(1000);
    LockOf(b, 0, 1).OnPressed();
    EXPECT_TRUE(LockOf(b, 0, 1).GetIsUnlocked());
    EXPECT_EQ(b.unlockLevel.Value(), 1);
    EXPECT_EQ(LockOf(b, 0, 2).cost, 450u) << "round(1.5 x (250 + 50)) after one purchase";
    EXPECT_EQ(LockOf(b, 0, 3).cost, 450u) << "every point is re-priced";
    // 1000 - 150: the buyer pays the price shown before the press, although the same press
    // re-prices the other locks to 450.
    EXPECT_EQ(b.money.Value(), 850);
}

TEST(UnlockPrice, RoundingSinglePrecisionAndLargestPriceTable) {
    struct Case {
        std::uint64_t base;
        float multiplier;
        std::uint64_t price;
    };
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Halves go to the even neighbour: 7.5 becomes 8 but 4.5 becomes 4. 16777217 is 2^24 + 1,
    // which a float cannot hold, so even a multiplier of 1 gives 16777216.
    const Case cases[] = {{5, 1.5f, 8},
                          {3, 1.5f, 4},
                          {16777217, 1.0f, 16777216},
                          {999, 1.0f, 999},
                          // As a float the largest price rounds up to 2^64, one past it.
                          {kMax, 1.0f, kMax},
                          // A price factor no wallet can pay (a level file once had 1.1e26).
                          {1000, 1.1e26f, kMax}};
    for (const Case& c : cases) {
        BoardFixture b({".#"});
        b.prices.costs = {c.base, c.base};
        b.prices.additive = 0;
        UnlockSystem& lock = LockOf(b, 0, 1);
        lock.costMultiplier = c.multiplier;
        lock.UpdateCost();
        EXPECT_EQ(lock.cost, c.price) << c.base << " x " << c.multiplier;
    }
}

TEST(UnlockPrice, StartUnlockedPointsAddNoSurchargeButBoughtOnesDo) {
    BoardFixture b({".##"});
    // Equal entries leave the surcharge as the one thing that can move the price. It rises by 50
    // while the counter stays at 0, so the surcharge can't be worked out from the counter.
    b.prices.costs = {100, 100, 100};
    b.prices.additive = 50;
    UnlockManager::instance->UpdateCostsAll();
    EXPECT_EQ(LockOf(b, 0, 1).cost, 100u) << "slot 0 started open: no surcharge";
    LockOf(b, 0, 1).Unlock(); // as the board restore opens a slot
    EXPECT_EQ(LockOf(b, 0, 2).cost, 150u);
    EXPECT_EQ(b.unlockLevel.Value(), 0) << "a restore takes no money and counts nothing";
}

TEST(UnlockPrice, ASurchargeOnTheLargestPriceKeepsIt) {
    BoardFixture b({".##"});
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    b.prices.costs = {kMax, kMax, kMax};
    b.prices.additive = 50;
    // One opened slot brings the surcharge in. In 64-bit unsigned arithmetic the largest value
    // plus 50 would wrap to 49.
    LockOf(b, 0, 1).Unlock();
    EXPECT_EQ(LockOf(b, 0, 2).cost, kMax) << "the price must not wrap round to the surcharge";
}

TEST(UnlockPress, ExactMoneyBuysAndShortMoneyShakes) {
    BoardFixture b({".##"});
    b.prices.costs = {40, 80, 120};
    b.prices.additive = 0;
    UnlockManager::instance->UpdateCostsAll();
    UnlockSystem& lock = LockOf(b, 0, 1);
    FeedbackProbe feedback(b.engine);
    // One short of the price of 40; the second press has exactly 40, which must be enough.
    b.money.SetValue(39);
    lock.OnPressed();
    EXPECT_FALSE(lock.GetIsUnlocked());
    EXPECT_EQ(b.money.Value(), 39);
    EXPECT_EQ(feedback.MoveSounds(), "refusal");
    EXPECT_EQ(feedback.LastHaptic(), "refusal");
    b.Settle(0.5f);
    EXPECT_NEAR(AngleBetween(lock.GetTransform().LocalRotation(), Quat::Identity()), 0, 0.5f)
        << "settles after the shake";
    b.money.SetValue(40);
    lock.OnPressed();
    EXPECT_TRUE(lock.GetIsUnlocked());
    EXPECT_EQ(b.money.Value(), 0);
    // The sound log keeps both presses in order, while the haptic check sees just the latest.
    EXPECT_EQ(feedback.MoveSounds(), "refusal purchase");
    EXPECT_EQ(feedback.LastHaptic(), "soft");
    EXPECT_FALSE(lock.collider->Enabled()) << "a bought button cannot be pressed again";
    EXPECT_TRUE(LockOf(b, 0, 2).Owner().ActiveSelf()) << "the chain reveals the next lock";
    EXPECT_TRUE(b.Slot(0, 1).CanTakeNumber());
}

// A purchase raises the other prices, and the tags on the screen say by how much; a tag revealed by the
// purchase is new, and a re-pricing that no purchase made (a restore, the set-up) says nothing.
TEST(UnlockPress, APurchaseShowsTheRiseOnTheOtherTagsOnTheScreen) {
    // The second line supplies a lock that is on the screen before the purchase; slot 2 of the
    // first line stays hidden until slot 1 is bought.
    BoardFixture b({".##", ".##"});
    b.prices.costs = {40, 80, 120};
    b.prices.additive = 0;
    UnlockManager::instance->UpdateCostsAll();
    UnlockSystem& other = LockOf(b, 1, 1);
    UnlockSystem& next = LockOf(b, 0, 2);
    ASSERT_TRUE(other.Owner().ActiveInHierarchy());
    ASSERT_FALSE(next.Owner().ActiveInHierarchy());
    // Gives "-" both when the lock has no rise text and when its text is no longer showing.
    auto rising = [](UnlockSystem& lock) {
        const UI_FloatingText* text = lock.riseText.Get();
        return text && text->Showing() ? std::string(text->Shown()) : std::string("-");
    };

    // Counter 1 picks 80 in place of 40, a rise without a purchase. Putting it back to 0 restores
    // 40, so the purchase below starts there and shows 80 - 40.
    b.unlockLevel.SetValue(1);
    UnlockManager::instance->UpdateCostsAll();
    EXPECT_EQ(rising(other), "-") << "a price that moved without a purchase";
    b.unlockLevel.SetValue(0);
    UnlockManager::instance->UpdateCostsAll();

    b.money.SetValue(40);
    LockOf(b, 0, 1).OnPressed();
    ASSERT_TRUE(LockOf(b, 0, 1).GetIsUnlocked());
    EXPECT_EQ(other.cost, 80u);
    EXPECT_EQ(rising(other), "+$40");
    EXPECT_EQ(other.LastRise(), 40u);
    EXPECT_EQ(rising(next), "-") << "revealed by the purchase: its price is news of its own";
    // Short enough to catch the tag while it is still enlarged; the longer wait below lets both
    // effects run out.
    b.Settle(0.06f);
    EXPECT_GT(other.Root->LocalScale().x, 1.05f) << "the tag swells";
    b.Settle(2.0f);
    EXPECT_EQ(rising(other), "-") << "and the rise is gone";
    EXPECT_NEAR(other.Root->LocalScale().x, 1.0f, 1e-4f) << "the tag settled";
}

TEST(UnlockPress, FreeFixedPriceBuysWithNoMoney) {
    BoardFixture b({".#"});
    UnlockSystem& lock = LockOf(b, 0, 1);
    // The lock's own customCost replaces the shared list, which this test leaves unset.
    lock.useJustOneValueForCost = true;
    lock.customCost = 0;
    lock.UpdateCost();
    EXPECT_EQ(lock.moneyText->Text(), "$0");
    lock.OnPressed();
    EXPECT_TRUE(lock.GetIsUnlocked());
}

TEST(UnlockPress, TheCircleFollowsTheMoney) {
    BoardFixture b({".#"});
    UnlockSystem& lock = LockOf(b, 0, 1);
    b.prices.costs = {100, 100};
    lock.UpdateCost();
    // No price update follows either gain, so the colour can change only through the money itself.
    // The second gain reaches the price exactly, and that already counts as affordable.
    PlayerController::instance->GetMoneyComp()->GainMoney(50);
    EXPECT_EQ(lock.circle->GetColor(), (Color{1, 0, 0, 1}));
    PlayerController::instance->GetMoneyComp()->GainMoney(50);
    EXPECT_EQ(lock.circle->GetColor(), (Color{0, 1, 0, 1})) << "the money listener recolours it";
}

TEST(UnlockPress, PriceLabelUsesThePriceForm) {
    BoardFixture b({".#"});
    UnlockSystem& lock = LockOf(b, 0, 1);
    b.prices.costs = {1500, 1500};
    lock.UpdateCost();
    EXPECT_EQ(lock.moneyText->Text(), "$1.5K");
}

} // namespace
} // namespace orbisk::testing
