/*
 * Tests upgrade cards from the price formula and the data loader up to whole purchases on a small
 * board, then the fading of the upgrade panel. CardRig wires a card to a rank, a route, money and
 * labels. Settling the engine lets the card start, and presses then change money, rank, texts and
 * haptics. A card's data and references must be filled in before that first settle. Time matters
 * throughout: a refused press blocks further presses until its shake has run out.
 */
#include "../board/BoardFixture.h"
#include "TempDir.h"

#include "economy/MoneyComponent.h"
#include "effects/HapticRecorder.h"
#include "input/PlayerController.h"
#include "platform/storage/DataFolder.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "progression/UpgradeCard.h"
#include "progression/UpgradeCardAdd.h"
#include "progression/UpgradeCardSpeed.h"
#include "progression/UpgradeIndividual.h"
#include "progression/UpgradeManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::HapticBackend;
using Tavel::Genericsystems::HapticPreset;
using Tavel::Genericsystems::HapticRecorder;

// The price needs just the data, the rank and the card index, so the card is used without a scene,
// labels or money.
TEST(UpgradeCard, PriceRule) {
    SO_Upgrade data;
    data.costList = {10, 20, 40};
    Tavel::Cref::CrefINT rank;
    UpgradeCard card;
    card.data = &data;
    card.cardCrefInt = &rank;
    struct Case {
        int cardIndex;
        int rank;
        std::uint64_t price;
    };
    // Past the list the price is the last entry plus (rank - list length) steps, with the step
    // chosen by card index and rank. For index 0, rank 4 adds 1 x 25 and rank 300000 adds 299997 x
    // 10000. For index 1, rank 10 adds 7 x 250, rank 149 adds 146 x 100000 and rank 150 adds 147 x
    // 1000, so the price can drop when the rank rises.
    const Case cases[] = {
        {0, 0, 10},
        {0, 1, 20},
        {0, 2, 40},
        {0, 3, 40}, // the first purchase past the list costs the last listed price
        {0, 4, 65},
        {0, 30, 1390},           // 40 + 27 x 50: the step follows the rank, not the distance past the list
        {0, 300000, 2999970040}, // past what 32 bits hold: no wrap to a price below the list
        {0, -1, 10},             // a rank below zero (a save edited by hand) pays the first price
        {1, 3, 40},
        {1, 10, 1790},
        {1, 149, 14600040},
        {1, 150, 147040}, // the step of index 1 falls at rank 150
        {2, 3, 40},
        {2, 1000, 40},
        {-1, 50, 40}, // other indexes keep the last price
    };
    for (const Case& c : cases) {
        card.cardIndex = c.cardIndex;
        rank.SetValue(c.rank);
        EXPECT_EQ(card.GetCurrentCost(), c.price) << "index " << c.cardIndex << " rank " << c.rank;
    }
    // Rank 3 lies two steps past this one-entry list, and the last price leaves room for an
    // increase of just 5 before the 64-bit limit.
    data.costList = {std::numeric_limits<std::uint64_t>::max() - 5};
    card.cardIndex = 0;
    rank.SetValue(3);
    EXPECT_EQ(card.GetCurrentCost(), std::numeric_limits<std::uint64_t>::max()) << "saturates, never wraps";
}

TEST(UpgradeIndividual, LoaderChecks) {
    struct Case {
        const char* json;
        // Number of entries in the table that the rank indexes. When empty, a maximum has no upper
        // bound to meet.
        std::optional<std::size_t> table;
        const char* badField; // null when the card loads
    };
    // Ranks run from 0 up to and including the maximum, so a table of 3 accepts a maximum of 2 and
    // rejects 3. For a route the smaller of its own limit and the card's maximum counts: min(2, 5)
    // = 2 fits, while 5 alone does not. The error names the route entry by its index.
    const Case cases[] = {
        {R"({"costList": [10, 20], "cardMaxLevel": 0})", {}, nullptr},
        {R"({"costList": []})", {}, "costList"},
        {R"({"cardMaxLevel": 3})", {}, "costList"},
        {R"({"costList": [10], "cardMaxLevel": -1})", {}, "cardMaxLevel"},
        {R"({"costList": [10], "cardMaxLevel": 2})", 3, nullptr},
        {R"({"costList": [10], "cardMaxLevel": 3})", 3, "cardMaxLevel"},
        // No maximum: the rank runs off the table.
        {R"({"costList": [10], "cardMaxLevel": 0})", 3, "cardMaxLevel"},
        {R"({"costList": [10], "maxLevelPerRoute": [2, 5]})", 3, "maxLevelPerRoute[1]"},
        // The card's own maximum caps route 1.
        {R"({"costList": [10], "cardMaxLevel": 2, "maxLevelPerRoute": [2, 5]})", 3, nullptr},
        {R"({"costList": [10], "maxLevelPerRoute": [1, -2]})", {}, "maxLevelPerRoute[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto doc = ParseJson(c.json, "speedCard.json");
        ASSERT_TRUE(doc);
        auto card = ReadUpgradeIndividual(JsonField::Root(**doc), c.table);
        if (!c.badField) {
            EXPECT_TRUE(card) << card.error().Message();
            continue;
        }
        ASSERT_FALSE(card);
        // The name given to the parser has to reach the error, so that a bad level file can be
        // found from the message.
        EXPECT_EQ(card.error().file, "speedCard.json");
        EXPECT_EQ(card.error().field, c.badField) << card.error().Message();
    }
    auto doc =
        ParseJson(R"({"costList": [10, 20, 40], "cardMaxLevel": 5, "maxLevelPerRoute": [3, 6]})", "c.json");
    // Loaded without a table size. The card's maximum of 5 does not rewrite the route limit of 6:
    // both are kept as written.
    auto card = ReadUpgradeIndividual(JsonField::Root(**doc));
    ASSERT_TRUE(card);
    EXPECT_EQ((*card)->costList, (std::vector<std::uint64_t>{10, 20, 40}));
    EXPECT_EQ((*card)->cardMaxLevel, 5);
    EXPECT_EQ((*card)->maxLevelPerRoute, (std::vector<std::int32_t>{3, 6}));
}

// A card on a UI canvas in a small real level: money, player and tray come from the board.
class CardRig {
public:
    explicit CardRig(std::vector<std::uint64_t> costs = {10, 20, 40}) {
        data.costList = std::move(costs);
        // Sends haptics to this rig's own recorder, so that presses can be counted from zero in
        // each test.
        HapticBackend::instance = haptics;
        canvas = &b.engine.GetScene().CreateObject("Canvas");
        canvas->AddComponent<UiCanvas>();
    }

    // Builds a card of the given type with its references filled in, but does not start it: the
    // caller can still set fields before the first settle. Cards from the same rig share one rank,
    // so a purchase on one raises the price and level of the others.
    template<class Card = UpgradeCard>
    Card& Make() {
        Scene& scene = b.engine.GetScene();
        SceneObject& object = scene.CreateObject("Card", canvas);
        object.AddComponent<UiRect>().sizeDelta = {300, 400};
        Card& card = object.AddComponent<Card>();
        card.cardName = "Speed";
        // Held by pointer, so a test can change the rig's data after the card has started and the
        // card follows it.
        card.data = &data;
        card.cardCrefInt = &rank;
        card.routeUpgrade = &route;
        card.playerMoney = &b.moneyReal;
        card.cardSprite = kBuyable;
        card.cardGreySprite = kGrey;
        card.buttonImage = &object.AddComponent<UiImage>();
        card.costText = &Label(object, "Cost");
        card.levelText = &Label(object, "Level");
        card.nameText = &Label(object, "Name");
        card.offerText = &Label(object, "Offer");
        return card;
    }
    // Cards are wired to moneyReal, not to money, so the player's component has to carry the new
    // amount over before a card can see it.
    void SetMoney(double amount) {
        b.money.SetValue(amount);
        PlayerController::instance->GetMoneyComp()->UpdateMoneyReal();
    }
    static const std::string& Text(const Ref<TextLabel>& label) { return label->Text(); }
    static Color Button(const UpgradeCard& card) { return card.buttonImage->color; }
    // Turns the upper half of the circle into negative angles, 350 becoming -10, so that a swing
    // to either side can be compared by sign.
    static float Angle(const UpgradeCard& card) {
        const float z = card.GetTransform().LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    // The two colours just have to differ: tests compare them to learn which state the card has
    // drawn.
    static constexpr Color kBuyable{0, 0.8f, 0, 1};
    static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

    BoardFixture b{{"."}};
    SO_Upgrade data;
    Tavel::Cref::CrefINT rank, route;
    HapticRecorder haptics;
    SceneObject* canvas = nullptr;

private:
    // Each label gets its own child object with a rect, which keeps the four texts of a card
    // apart.
    TextLabel& Label(SceneObject& parent, const char* name) {
        SceneObject& object = b.engine.GetScene().CreateObject(name, &parent);
        object.AddComponent<UiRect>();
        return object.AddComponent<TextLabel>();
    }
};

TEST(UpgradeCard, BuyingWithExactlyThePriceLeavesNothing) {
    CardRig rig;
    rig.SetMoney(0);
    UpgradeCard& card = rig.Make();
    rig.b.Settle(0.05f);
    EXPECT_EQ(CardRig::Text(card.nameText), "Speed");
    EXPECT_EQ(CardRig::Text(card.costText), "$10");
    EXPECT_EQ(CardRig::Text(card.levelText), "Lv 0");
    EXPECT_EQ(CardRig::Button(card), CardRig::kGrey) << "the player cannot pay yet";
    rig.SetMoney(10);
    // Nothing tells the card about the new money, so the wait has to carry it past its next timed
    // check: 0.05 + 0.25 = 0.3 s since it started.
    rig.b.Settle(0.25f);
    EXPECT_EQ(CardRig::Button(card), CardRig::kBuyable) << "the card looks again 0.2 s after it started";

    card.OnPressed();
    EXPECT_EQ(rig.b.money.Value(), 0);
    EXPECT_EQ(rig.rank.Value(), 1);
    // No time passes after the press, so the new price, level and grey button come from the press
    // itself. With 0 left, the next price of 20 is out of reach.
    EXPECT_EQ(CardRig::Text(card.costText), "$20");
    EXPECT_EQ(CardRig::Text(card.levelText), "Lv 1");
    EXPECT_EQ(CardRig::Button(card), CardRig::kGrey);
    EXPECT_EQ(rig.haptics.presetCount, 1);
    EXPECT_EQ(rig.haptics.lastPreset, HapticPreset::SoftImpact);
    // Caught near the low point of the squeeze. The tolerance allows for frames that do not land
    // exactly on it.
    rig.b.Settle(0.1f);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 0.9f, 0.02f) << "squeezed";
    rig.b.Settle(0.2f);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.0f, 1e-4f) << "and back";
}

TEST(UpgradeCard, ARefusedPressShakesAndBlocksPressesUntilItSettles) {
    CardRig rig;
    rig.SetMoney(5);
    UpgradeCard& card = rig.Make();
    rig.b.Settle(0.05f);
    card.OnPressed();
    EXPECT_FALSE(card.canPressAgain);
    EXPECT_EQ(rig.b.money.Value(), 5);
    EXPECT_EQ(rig.rank.Value(), 0);
    EXPECT_EQ(rig.haptics.presetCount, 1);
    EXPECT_EQ(rig.haptics.lastPreset, HapticPreset::Refusal) << "a press without the money knocks twice";
    // Samples the shake at three moments after the press: 0.1 s at the first swing with the card
    // enlarged, 0.25 s on the opposite side, and 0.65 s at rest.
    rig.b.Settle(0.1f);
    EXPECT_GT(CardRig::Angle(card), 15);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.1f, 1e-3f);

    // More than the price of 10, so the block from the running shake is the one thing left that
    // can stop this press.
    rig.SetMoney(100);
    card.OnPressed();
    EXPECT_EQ(rig.rank.Value(), 0) << "a press during the shake is ignored";
    rig.b.Settle(0.15f);
    EXPECT_LT(CardRig::Angle(card), -5) << "swings the other way";
    rig.b.Settle(0.4f);
    EXPECT_TRUE(card.canPressAgain);
    EXPECT_NEAR(CardRig::Angle(card), 0, 1e-3f);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    card.OnPressed();
    EXPECT_EQ(rig.rank.Value(), 1);
    EXPECT_EQ(rig.b.money.Value(), 90);
}

TEST(UpgradeCard, MaxedCardShowsMaxAndShakes) {
    CardRig rig;
    rig.data.cardMaxLevel = 5;
    rig.rank.SetValue(5);
    // Far more than any listed price, so the refusal below can come from the maximum alone.
    rig.SetMoney(1e6);
    UpgradeCard& card = rig.Make();
    rig.b.Settle(0.05f);
    EXPECT_EQ(CardRig::Text(card.costText), "Max");
    EXPECT_EQ(card.costText->settings.minFontSize, UpgradeCard::kMaxedFontSize);
    EXPECT_EQ(card.costText->settings.maxFontSize, UpgradeCard::kMaxedFontSize);
    EXPECT_EQ(CardRig::Button(card), CardRig::kGrey);
    card.OnPressed();
    EXPECT_FALSE(card.canPressAgain) << "shakes";
    EXPECT_EQ(rig.b.money.Value(), 1e6);
    EXPECT_EQ(rig.rank.Value(), 5);

    // Without a maximum the card never maxes by itself.
    rig.data.cardMaxLevel = 0;
    // Zero means no maximum. The price list ended long before this rank, so the money is raised as
    // well to cover the added steps.
    rig.rank.SetValue(1000);
    rig.SetMoney(1e8);
    // The shake from the press at the maximum must end first, or the next press would be ignored.
    rig.b.Settle(0.5f);
    card.OnPressed();
    EXPECT_EQ(rig.rank.Value(), 1001);
}

TEST(UpgradeCard, RouteLimitIgnoresPressesSilently) {
    CardRig rig;
    rig.data.maxLevelPerRoute = {3, 6};
    rig.rank.SetValue(3);
    rig.SetMoney(1e6);
    UpgradeCard& card = rig.Make();
    rig.b.Settle(0.05f);
    EXPECT_EQ(CardRig::Text(card.costText), "Max");
    card.OnPressed();
    // A route limit differs from the card's own maximum: both show the same text, but here the
    // press is dropped without a shake.
    EXPECT_TRUE(card.canPressAgain) << "no shake";
    EXPECT_EQ(rig.b.engine.GetTweens().ActiveCount(), 0u) << "no animation at all";
    EXPECT_EQ(rig.rank.Value(), 3);

    // Route 1 allows rank 6, so the same rank of 3 is below the limit again and the price returns
    // to the last listed 40.
    rig.route.SetValue(1);
    card.BuildUI();
    EXPECT_EQ(CardRig::Text(card.costText), "$40");
    EXPECT_EQ(card.costText->settings.maxFontSize, UpgradeCard::kMaxedFontSize)
        << "keeps the maxed font size";
    EXPECT_EQ(CardRig::Button(card), CardRig::kBuyable);
    card.OnPressed();
    EXPECT_EQ(rig.rank.Value(), 4);

    // A route outside the list (the level data must not allow one) uses the limit at the nearest end.
    const std::pair<int, bool> strays[] = {{-1, true}, {2, false}, {7, false}};
    // At rank 4, route -1 falls back to the first limit, 3, and counts as maxed. Routes 2 and 7
    // use the last limit, 6, and can still buy.
    for (auto [value, atLimit] : strays) {
        rig.route.SetValue(value);
        rig.rank.SetValue(4);
        card.BuildUI();
        EXPECT_EQ(CardRig::Text(card.costText) == "Max", atLimit) << "route " << value;
    }
}

TEST(UpgradeCard, RankComesBackFromItsSaveAndIsSavedAfterEveryPurchase) {
    // Declared outside the inner block so that the directory outlives the folder and the rig that
    // use it.
    const testing::TempDir root("unit-cards");
    {
        DataFolder folder(root.Path());
        CardRig rig;
        rig.rank.Id = "speedUpgrade";
        rig.rank.SetSaveFolder(&folder);
        rig.rank.SetValue(2);
        rig.rank.SaveValue();
        // Clears the value in memory after 2 was saved, so the "Lv 2" below can only have come
        // from the save when the card started.
        rig.rank.SetValue(0);
        rig.SetMoney(1000);
        UpgradeCard& card = rig.Make();
        rig.b.Settle(0.05f);
        EXPECT_EQ(CardRig::Text(card.levelText), "Lv 2");
        card.OnPressed();

        // A fresh counter that shares just the id and the folder. Reading 3 from it shows that the
        // purchase wrote the rank, since the test does not save after the press.
        Tavel::Cref::CrefINT reread;
        reread.Id = "speedUpgrade";
        reread.SetSaveFolder(&folder);
        reread.LoadValue();
        EXPECT_EQ(reread.Value(), 3);
    }
}

TEST(UpgradeCard, ACardSaysWhatItsNextPurchaseGives) {
    CardRig rig({10, 20, 40, 80});
    rig.SetMoney(1000);
    UpgradeCardSpeed& speed = rig.Make<UpgradeCardSpeed>();
    speed.speedList = &rig.b.speedTable; // 1, 2, 3: the pulse's speed by rank
    UpgradeCard& plain = rig.Make();
    UpgradeCardAdd& add = rig.Make<UpgradeCardAdd>();
    add.tray = &rig.b.Tray();
    // Deliberately unsorted: the offer must show the smallest and largest level, 1 and 3, not the
    // first and last entries, 2 and 3.
    rig.b.spawnLists.spawnLists[0].spawnList = {2, 1, 1, 3};
    rig.b.Settle(0.05f);
    EXPECT_EQ(CardRig::Text(speed.offerText), "x1.0 \u2192 x2.0");
    EXPECT_EQ(CardRig::Text(plain.offerText), "") << "a plain card says nothing";
    EXPECT_EQ(CardRig::Text(add.offerText), "gives 1\u20133") << "the levels of the tray's list";
    speed.OnPressed();
    EXPECT_EQ(CardRig::Text(speed.offerText), "x2.0 \u2192 x3.0");
    rig.b.Settle(0.5f);
    // Takes the rank from 1 to 2, the last entry of the speed table, so there is no next speed to
    // put after an arrow.
    speed.OnPressed();
    EXPECT_EQ(CardRig::Text(speed.offerText), "x3.0") << "the table's end: the speed it stays at";
    // Two equal levels make the smallest and largest the same, which is written as one number
    // instead of a range.
    rig.b.spawnLists.spawnLists[0].spawnList = {4, 4};
    add.BuildUI();
    EXPECT_EQ(CardRig::Text(add.offerText), "gives 4");
}

TEST(UpgradeCardAdd, SendsThePieceAndIsFullWhileTheTrayIs) {
    CardRig rig;
    Tavel::Cref::CrefEvent spawnNumber;
    // The card raises an event and does not place the piece itself. Without this link it would
    // have nothing to fill the tray with.
    spawnNumber.AddEvent(Callback::Of<&NumberTable::SpawnNewNumber>(rig.b.Tray())); // the scene's routing
    rig.SetMoney(1000);
    UpgradeCardAdd& card = rig.Make<UpgradeCardAdd>();
    card.spawnNumber = &spawnNumber;
    card.canAdd = &rig.b.canAdd;
    rig.b.Settle(0.05f);
    // Three purchases in a row with no settling between them: unlike a refused press, a successful
    // one does not block the next. They fill the three tray slots.
    for (int i = 0; i < 3; ++i) card.OnPressed();
    EXPECT_EQ(rig.b.TrayPattern(), "000");
    EXPECT_FALSE(rig.b.canAdd.Value());
    EXPECT_EQ(CardRig::Text(card.costText), "Full");
    EXPECT_EQ(card.TextOnCard(), "Full");
    EXPECT_EQ(CardRig::Button(card), CardRig::kGrey);
    EXPECT_EQ(rig.b.money.Value(), 1000 - 10 - 20 - 40);

    card.OnPressed();
    EXPECT_FALSE(card.canPressAgain) << "shakes";
    // Money is left, 930 against a price of 40, so the full tray is what refuses the press.
    EXPECT_EQ(rig.b.money.Value(), 930) << "nothing spent on a full tray";
    EXPECT_EQ(rig.rank.Value(), 3);

    rig.b.TraySlot(1).SetEmpty();
    EXPECT_TRUE(rig.b.canAdd.Value());
    card.BuildUI(); // what an authored listener on the tray's flag does
    EXPECT_EQ(CardRig::Text(card.costText), "$40");
    // Waits out the shake of the refused press, which would otherwise swallow this one.
    rig.b.Settle(0.5f);
    card.OnPressed();
    EXPECT_EQ(rig.b.TrayPattern(), "000");
    EXPECT_EQ(rig.b.money.Value(), 890);
}

TEST(UpgradeManager, FadesInAtStartAndTheLastWishWins) {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject& panel = scene.CreateObject("Panel");
    UiGroup& group = panel.AddComponent<UiGroup>();
    group.alpha = 0;
    UpgradeManager& manager = scene.CreateObject("Upgrades").AddComponent<UpgradeManager>();
    // Set before the first frame, because the opening fade begins when the manager starts and
    // needs the group by then.
    manager._canvasGroup = group;
    EXPECT_EQ(UpgradeManager::instance.Get(), &manager);
    // Twenty frames are about 0.33 s, longer than one fade takes.
    for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(group.alpha, 1);

    manager.CloseUI();
    for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(group.alpha, 0);
    // A finished close also switches the panel off, so a later open has to switch it on again
    // before fading in.
    EXPECT_FALSE(panel.ActiveSelf());

    manager.OpenUI();
    for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60);
    manager.CloseUI();
    // Six frames, 0.1 s, stop in the middle of the closing fade.
    for (int i = 0; i < 6; ++i) engine.Frame(1.0f / 60);
    manager.OpenUI(); // while the close still fades
    // Half a second is enough for the interrupted close to have reached its end. If it were still
    // running, it would hide the panel here and the checks below would fail.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(group.alpha, 1);
}

} // namespace
} // namespace orbisk::testing
