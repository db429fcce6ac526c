#include "../board/BoardFixture.h"
#include "../effects/FeedbackProbe.h"

#include "app/AwayPanel.h"
#include "app/FeedbackBuild.h"
#include "app/UiBuild.h"
#include "cref/helper/CrefListener.h"
#include "economy/AwayEarnings.h"
#include "economy/UI_AwayPanel.h"
#include "effects/CoinBurst.h"
#include "platform/format/MoneyText.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orbisk::testing {
namespace {

// The shipped rule: half the income, for at most two hours, from one minute away on.
constexpr AwayRule kRule{60, 0.5, 7200, 5};
// Seconds since 1970. A fixed moment lets the cases be written as offsets from it.
constexpr std::int64_t kSeen = 1'700'000'000;

TEST(AwayEarnings, PaysAShareOfTheIncomeForTheTimeAwayUpToTheCap) {
    struct Case {
        const char* what;
        // The stored time is in whole seconds, while the clock is a double that may hold
        // fractions, NaN or infinity.
        std::int64_t lastSeen;
        double now;
        double paidSeconds;
        double amount;
    };
    constexpr double kHour = 3600;
    const Case cases[] = {
        {"back at once", kSeen, kSeen, 0, 0},
        {"59 s away", kSeen, kSeen + 59.9, 0, 0},
        {"one minute away", kSeen, kSeen + 60, 60, 360},
        {"an hour away", kSeen, kSeen + kHour, kHour, 21600},
        {"ten hours away: the cap", kSeen, kSeen + 10 * kHour, 2 * kHour, 43200},
        {"the clock set back an hour", kSeen, kSeen - kHour, 0, 0},
        {"a first start", 0, kSeen, 0, 0},
        {"a last-seen time from before 1970", -5, kSeen, 0, 0},
        {"a clock that cannot tell the time", kSeen, std::nan(""), 0, 0},
        {"a clock at the end of time", kSeen, std::numeric_limits<double>::infinity(), 0, 0},
        {"a hand-edited last-seen time far in the future", std::numeric_limits<std::int64_t>::max(), kSeen, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At 12 per second and a share of one half, 60 s pay 60 * 12 * 0.5 = 360. Ten hours are
        // cut to 7200 s and pay 43200. Below the minimum nothing is paid, not even a part: 59.9 s
        // give 0.
        const AwayGrant g = AwayEarnings::Compute(kRule, c.lastSeen, c.now, 12);
        EXPECT_EQ(g.paidSeconds, c.paidSeconds);
        EXPECT_EQ(g.amount, c.amount);
        EXPECT_GE(g.amount, 0);
    }
}

TEST(AwayEarnings, AnIncomeThatIsNoIncomePaysNothing) {
    // NaN fails every comparison, so a test for "zero or less" alone would let it through;
    // infinity passes such a test as well.
    for (double income : {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(AwayEarnings::Compute(kRule, kSeen, kSeen + 3600, income).amount, 0) << income;
}

TEST(AwayPanel, SaysTimesAndAmountsAsThePlayerReadsThem) {
    EXPECT_EQ(UI_AwayPanel::DurationText(59 * 60 + 59), "59 min");
    EXPECT_EQ(UI_AwayPanel::DurationText(7200), "2 h");
    // 36330 s are 10 h, 5 min and 30 s: the seconds are dropped, not rounded up. A whole number of
    // hours leaves out the minutes.
    EXPECT_EQ(UI_AwayPanel::DurationText(36000 + 5 * 60 + 30), "10 h 5 min");
    EXPECT_EQ(UI_AwayPanel::AmountText(360.5), "+360.5");
    EXPECT_EQ(UI_AwayPanel::AmountText(21600), "+21.60 K");
    // Away for 36000 s but paid for 7200 s; this difference is what brings up the note.
    const AwayGrant capped{36000, 7200, 12, 43200};
    EXPECT_EQ(UI_AwayPanel::DetailText(capped, 0.5), "50 % of 12.0/sec for 2 h");
    EXPECT_EQ(UI_AwayPanel::NoteText(capped), "Away 10 h, paid up to 2 h");
    EXPECT_EQ(UI_AwayPanel::NoteText({3600, 3600, 12, 21600}), "") << "no note when the cap did not apply";
}

// A board whose line pays 12 a round at speed 4 (a round each half-turn of the pulse: 48/pi
// a second untouched) with earnings while away and its panel, on a clock the test sets.
constexpr double kIdleIncome = 12.0 * 4.0 / std::numbers::pi;
const double kHourPaid = std::round(0.5 * kIdleIncome * 3600 * 100) / 100;

class AwayRig {
public:
    explicit AwayRig(std::int64_t seen) : b({"12."}, 3, true, 10, false) {
        b.speed.SetValue(4);
        lastSeen.Id = "lastSeen";
        lastSeen.Init();
        lastSeen.SetValue(seen);
        b.engine.GetWallClock().SetSource([this] { return now; });
        GameData data;
        data.away = kRule;
        data.lastSeen = &lastSeen;
        data.awaySpeed = &b.speed;
        data.awayRounds = &b.rounds;
        {
            BuildScope scope(b.engine.GetScene()); // as in the game scene: wired before it starts
            BuildMoneyBar();
            BuildAwayEarnings(b.engine.GetScene(), data);
        }
        away = b.engine.GetScene().FindComponent<AwayEarnings>();
        panel = away->panel.Get();
    }
    // The top bar's coin and money label, and the coins that fly into it, as the game scene has them.
    void BuildMoneyBar() {
        Scene& scene = b.engine.GetScene();
        SceneObject& ui = scene.CreateObject("UI");
        ui.AddComponent<UiCanvas>();
        ui.AddComponent<UiRect>().Stretch();
        SceneObject& coin = MakeUiElement(scene, ui, "Coin", {0.5f, 1}, {92, 92}, {-150, -110});
        BuildCoinBurst(scene, coin);
        SceneObject& amount = MakeUiElement(scene, ui, "Amount", {0.5f, 1}, {340, 110}, {50, -110});
        label = &amount.AddComponent<Tavel::Cref::Helper::CrefMoneyTextUpdater>();
        label->cref = &b.moneyReal;
        label->_text = &UiText(amount, "0", 84, Color::White());
    }
    std::string Shown() const { return std::string(label->_text->Text()); }
    double Money() const { return b.money.Value(); }
    // Plays `seconds` of frames while the clock runs along.
    void Play(double seconds) {
        for (double t = 0; t < seconds; t += BoardFixture::kDt) {
            now += BoardFixture::kDt;
            b.engine.Frame(BoardFixture::kDt);
        }
    }
    void PressButton() {
        const Vec2 at = panel->ButtonScreenPoint().value();
        b.engine.GetInput().OnPointerDown(at);
        b.Settle(0.1f);
        b.engine.GetInput().OnPointerUp(at);
        b.Settle(0.1f);
    }

    double now = kSeen;
    BoardFixture b;
    Tavel::Cref::CrefLONG lastSeen;
    AwayEarnings* away = nullptr;
    UI_AwayPanel* panel = nullptr;
    Tavel::Cref::Helper::CrefMoneyTextUpdater* label = nullptr;
};

TEST(AwayEarnings, PaysAtStartShowsTheAmountAndTheButtonOnlyClosesThePanel) {
    AwayRig rig(kSeen - 3600);
    const double before = rig.Money();
    rig.b.Settle(0.1f);
    EXPECT_DOUBLE_EQ(rig.away->LastGrant().incomePerSecond, kIdleIncome) << "what the board truly pays idle";
    EXPECT_DOUBLE_EQ(rig.Money() - before, kHourPaid) << "the money is in the wallet as the panel opens";
    ASSERT_TRUE(rig.panel->IsOpen());
    EXPECT_EQ(rig.panel->amountText->Text(), "+27.50 K");
    EXPECT_EQ(rig.panel->detailText->Text(), "50 % of 15.3/sec for 1 h");
    EXPECT_EQ(rig.lastSeen.Value(), kSeen) << "the time away is used up";

    rig.PressButton();
    EXPECT_FALSE(rig.panel->IsOpen());
    EXPECT_DOUBLE_EQ(rig.away->PaidThisRun(), kHourPaid) << "closing the panel pays nothing more";
}

TEST(AwayEarnings, CollectShowsThePaymentArrivingInTheMoneyBarAndLeavesTheMoneyAlone) {
    AwayRig rig(kSeen - 3600);
    FeedbackProbe feedback(rig.b.engine);
    const std::uint64_t before = rig.b.moneyReal.Value();
    // The hour's pay in whole money, as the money bar and the whole-money copy hold it.
    const auto hour = static_cast<std::uint64_t>(kHourPaid);
    rig.b.Settle(0.1f);
    ASSERT_TRUE(rig.panel->IsOpen());
    EXPECT_EQ(rig.b.moneyReal.Value(), before + hour) << "paid as the panel opens";
    EXPECT_EQ(rig.Shown(), WholeMoneyText(before, 2, true)) << "the bar shows the old amount under the panel";

    const double paid = rig.Money();
    const int coinsBefore = rig.panel->coins->Thrown();
    rig.PressButton();
    EXPECT_FALSE(rig.panel->IsOpen());
    EXPECT_EQ(feedback.MoveSounds(), "collect");
    EXPECT_EQ(feedback.LastHaptic(), "soft");
    EXPECT_EQ(rig.panel->coins->Thrown() - coinsBefore, UI_AwayPanel::kCollectCoins)
        << "a shower, past the budget";
    EXPECT_TRUE(rig.label->CountingUp());
    // The count runs from the old amount up to the new one while the coins land.
    std::vector<std::uint64_t> held;
    for (float t = 0; t < Tavel::Genericsystems::CoinBurst::kFlightSeconds + UI_AwayPanel::kCountUpSeconds;
         t += BoardFixture::kDt) {
        rig.b.Settle(BoardFixture::kDt);
        held.push_back(rig.label->HeldBack());
    }
    for (std::size_t i = 1; i < held.size(); ++i) EXPECT_LE(held[i], held[i - 1]) << "frame " << i;
    const auto counting =
        std::count_if(held.begin(), held.end(), [hour](std::uint64_t v) { return v > 0 && v < hour; });
    EXPECT_GE(counting, 20) << "a count-up over many frames, not a jump";
    rig.b.Settle(0.2f);
    EXPECT_EQ(rig.Shown(), WholeMoneyText(before + hour, 2, true));
    EXPECT_EQ(rig.Money(), paid)
        << "collecting pays nothing and spends nothing: the money saved at the open stands";
}

TEST(AwayEarnings, SavesTheLastSeenTimeEveryFewSecondsAndPaysForAJumpOnce) {
    AwayRig rig(kSeen - 30); // too short an absence: no panel
    rig.Play(0.1);
    EXPECT_FALSE(rig.panel->IsOpen());
    EXPECT_EQ(rig.lastSeen.Value(), kSeen);
    rig.Play(4.0);
    EXPECT_EQ(rig.lastSeen.Value(), kSeen) << "not saved every frame";
    rig.Play(1.5);
    EXPECT_EQ(rig.lastSeen.Value(), kSeen + 5) << "saved after the authored five seconds";

    // The page was hidden for an hour: the game stood still, the clock did not.
    rig.now += 3600;
    rig.Play(5.5);
    ASSERT_TRUE(rig.panel->IsOpen());
    EXPECT_NEAR(rig.away->PaidThisRun(), 0.5 * kIdleIncome * 3600, 0.5 * kIdleIncome * 6);
    const double paid = rig.away->PaidThisRun();
    rig.Play(10.0);
    EXPECT_EQ(rig.away->PaidThisRun(), paid) << "the jump is paid once";
}

TEST(AwayEarnings, AClockMovedBackAndForthPaysTheTimeAwayOnce) {
    // Two hours ahead pays the cap; back again pays nothing and must not take the last-seen time
    // back with it, or ahead once more would pay the cap again.
    AwayRig rig(kSeen - 30);
    rig.Play(0.1);
    const std::int64_t start = rig.lastSeen.Value();
    const double cap = std::round(0.5 * kIdleIncome * kRule.capSeconds * 100) / 100;
    const struct {
        const char* what;
        double shift;
        double pays;
    } cycle[] = {
        {"two hours ahead", 2 * 3600, cap},
        {"back again", -2 * 3600, 0},
        {"two hours ahead again", 2 * 3600, 0},
    };
    for (const auto& step : cycle) {
        const double before = rig.away->PaidThisRun();
        rig.now += step.shift;
        rig.Play(5.5); // at least one look at the clock
        EXPECT_NEAR(rig.away->PaidThisRun() - before, step.pays, 0.5 * kIdleIncome * 12) << step.what;
        EXPECT_GE(rig.lastSeen.Value(), start + 7200) << step.what << ": the last-seen time never goes back";
    }
    // Only time past the latest last-seen time pays: an hour past it pays an hour.
    rig.now = static_cast<double>(rig.lastSeen.Value()) + 3600;
    const double before = rig.away->PaidThisRun();
    rig.Play(5.5);
    EXPECT_NEAR(rig.away->PaidThisRun() - before, kHourPaid, 0.5 * kIdleIncome * 12);
}

} // namespace
} // namespace orbisk::testing
