/*
 * Checks how amounts of money are written, how the wallet keeps its two amounts, and how payouts
 * appear as floating texts. The three text forms are tested as plain functions, without a board.
 * The wallet tests watch the exact amount, a double, and its whole-number copy, which is updated
 * after it. The gainer tests pay through a line's MoneyGainer and look up the floating texts in
 * the scene, with Settle moving time on so that texts expire or the window for combining payouts
 * closes.
 */
#include "../board/BoardFixture.h"

#include "economy/Extends.h"
#include "economy/MoneyComponent.h"
#include "economy/MoneyGainer.h"
#include "economy/UI_FloatingText.h"
#include "input/PlayerController.h"
#include "progression/UnlockSystem.h"

#include <gtest/gtest.h>

#include <limits>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::Extends;

// The unit is chosen from the amount before rounding, so 999999 stays in thousands and reads
// 1000.00 K. B is the largest unit here, so 10^12 reads 1000.00 B.
TEST(MoneyText, ShortForm) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.00 K"},
        {1500, "1.50 K"},
        {999999, "1000.00 K"},
        {1000000, "1.00 M"},
        {1000000000, "1.00 B"},
        {1000000000000ull, "1000.00 B"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(Extends::ToMoneyString(value), text) << value;
}

// The decimal goes away once rounding would reach 100: 99949 is 99.949 and reads 99.9K, while
// 99950 would round to 100.0 and reads 100K.
TEST(MoneyText, PriceForm) {
    // Three figures at most, so a price fits its badge.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {999, "999"},    {1500, "1.5K"},   {32400, "32.4K"}, {99949, "99.9K"},
        {99950, "100K"}, {100800, "101K"}, {644000, "644K"}, {2000000, "2.0M"}};
    for (auto [value, text] : cases) EXPECT_EQ(UnlockSystem::ToMoneyString2(value), text) << value;
}

// Below a thousand the cents are kept without trailing zeros, as in 12.5; from there on one
// decimal is shown.
TEST(MoneyText, PayoutForm) {
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.5"}, {999.99, "999.99"}, {2500, "2.5 K"}, {0, "0"}};
    for (auto [value, text] : cases) EXPECT_EQ(MoneyGainer::ToMoneyString2(value), text) << value;
}

// Records each change of money and moneyReal.
struct Ledger : Component {
    // Both must be set before the callbacks are attached, because the handlers read through them
    // on every change.
    Tavel::Cref::CrefDOUBLE* money = nullptr;
    Tavel::Cref::CrefULONG* real = nullptr;
    std::vector<std::string> log;
    // Logs the whole copy too, so that the log shows whether it had already followed when money's
    // listeners ran.
    void Money() {
        log.push_back("money " + std::to_string(money->Value()) + " real " + std::to_string(real->Value()));
    }
    void Real() { log.push_back("real " + std::to_string(real->Value())); }
};

TEST(MoneyComponent, SpendingMoreThanThereIsStopsAtZero) {
    BoardFixture b({"."});
    MoneyComponent& wallet = *PlayerController::instance->GetMoneyComp();
    // Paid in before the ledger listens, so the log holds nothing but the spending.
    wallet.GainMoney(30);
    auto& ledger = b.engine.GetScene().CreateObject("l").AddComponent<Ledger>();
    ledger.money = &b.money;
    ledger.real = &b.moneyReal;
    b.money.AddEvent(Callback::Of<&Ledger::Money>(ledger));
    b.moneyReal.AddEvent(Callback::Of<&Ledger::Real>(ledger));
    // Money changes twice, first to 30 - 50 = -20 and then to 0, so a listener briefly sees a
    // negative amount. The whole copy goes straight from 30 to 0.
    wallet.DecreaseMoney(50);
    EXPECT_EQ(ledger.log,
              (std::vector<std::string>{"money -20.000000 real 30", "money 0.000000 real 30", "real 0"}))
        << "money's listeners see the old whole amount; moneyReal follows last";
    EXPECT_EQ(b.money.Value(), 0);
}

// Converting a NaN or a double beyond the range of uint64 is undefined in C++, so those values
// have to be caught before the cast: 1e30 becomes the largest uint64 and NaN becomes 0.
TEST(MoneyComponent, WholeCopyTruncatesAndStaysInRange) {
    BoardFixture b({"."});
    MoneyComponent& wallet = *PlayerController::instance->GetMoneyComp();
    const std::pair<double, std::uint64_t> cases[] = {{99.99, 99},
                                                      {0.5, 0},
                                                      {1e30, std::numeric_limits<std::uint64_t>::max()},
                                                      {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (auto [value, whole] : cases) {
        b.money.SetValue(value);
        wallet.UpdateMoneyReal();
        EXPECT_EQ(b.moneyReal.Value(), whole) << value;
    }
}

TEST(MoneyGainer, APayoutShowsOneOfTheTextsMadeAtStartAndPays) {
    BoardFixture b({"."});
    // The line hands out a more general type. A cast to a reference throws if the object is
    // something else, which fails the test right here.
    MoneyGainer& gainer = dynamic_cast<MoneyGainer&>(*b.GetLine(0).GetMoneyGainer());
    std::vector<UI_FloatingText*> texts;
    b.engine.GetScene().FindComponents(texts);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(MoneyGainer::kTextsMadeAtStart));
    for (const UI_FloatingText* t : texts) EXPECT_FALSE(t->Showing()) << "made hidden";
    gainer.GainMoney(2500);
    gainer.GainMoney(0);
    EXPECT_TRUE(texts[0]->Showing());
    EXPECT_EQ(texts[0]->Shown(), "+2.5 K");
    EXPECT_EQ(texts[1]->Shown(), "+0") << "a payment of 0 still shows";
    EXPECT_EQ(b.money.Value(), 2500);
    b.Settle(1.6f);
    EXPECT_FALSE(texts[0]->Showing()) << "gone 1.5 s after they appeared";
    EXPECT_FALSE(texts[1]->Showing());
    // Runs one time more than there are texts made at the start: the first payouts reuse the
    // hidden ones, and the last finds all of them showing.
    for (int i = 0; i <= MoneyGainer::kTextsMadeAtStart; ++i) gainer.GainMoney(3);
    std::vector<UI_FloatingText*> again;
    b.engine.GetScene().FindComponents(again);
    EXPECT_EQ(again.size(), texts.size() + 1) << "a new text only when every one is showing";
    EXPECT_EQ(texts[0]->Shown(), "+3");
}

TEST(MoneyGainer, PayoutsFasterThanATextRisesAddUpOrStartOnTheOtherSide) {
    BoardFixture b({"."});
    MoneyGainer& gainer = dynamic_cast<MoneyGainer&>(*b.GetLine(0).GetMoneyGainer());
    // A window of one second, with side limits far enough out that a step of 1 is never cut short.
    gainer.combineSeconds = 1.0f;
    gainer.sideStep = 1.0f;
    gainer.leftmost = -10;
    gainer.rightmost = 10;
    // The place a text starts from without a side step; the x position at the end is measured
    // against it.
    const float middle = gainer.spawnPos->Position().x;
    // Searches the scene afresh on each call, since a payout may show, hide or add texts.
    const auto showing = [&b] {
        std::vector<UI_FloatingText*> texts, shown;
        b.engine.GetScene().FindComponents(texts);
        for (UI_FloatingText* t : texts)
            if (t->Showing()) shown.push_back(t);
        return shown;
    };
    gainer.GainMoney(2500);
    b.Settle(0.5f);
    gainer.GainMoney(1500);
    ASSERT_EQ(showing().size(), 1u) << "the second payout joins the text still rising";
    EXPECT_EQ(showing()[0]->Shown(), "+4.0 K");
    // By now 1.6 s have passed since the first payout, so the next one starts a new sum instead of
    // adding to 4.0 K.
    b.Settle(1.1f);
    // Cents add up to cents: in binary 4.2 + 2.1 is 6.300000000000001.
    gainer.GainMoney(4.2);
    gainer.GainMoney(2.1);
    EXPECT_EQ(showing().back()->Shown(), "+6.3");
    b.Settle(1.6f);
    gainer.GainMoney(2500);
    b.Settle(0.5f);
    gainer.GainMoney(1500);
    // The window counts from the text's first payout: 1.1 s have passed since the 2500, though
    // only 0.6 s since the 1500, so the 7 does not join.
    b.Settle(0.6f);
    gainer.GainMoney(7);
    ASSERT_EQ(showing().size(), 1u) << "past the window a payout has a text of its own, and the one "
                                       "before makes way for it at once";
    EXPECT_EQ(showing()[0]->Shown(), "+7");
    // ...on the other side of the first one.
    EXPECT_NEAR(showing()[0]->GetTransform().Position().x, middle + 1.0f, 1e-4f);
    b.Settle(0.5f);
    EXPECT_EQ(showing().size(), 1u);
    // 2500 + 1500 + 4.2 + 2.1 + 2500 + 1500 + 7 = 8013.3; combining texts changes what is shown,
    // not what is paid.
    EXPECT_NEAR(b.money.Value(), 8013.3, 1e-9) << "every payout pays";
}

} // namespace
} // namespace orbisk::testing
