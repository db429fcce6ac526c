/*
 * Checks that a purchase survives being cut off halfway. A change is described in one record that
 * names the variables and the goods it sets, and the next start carries it out from there. The
 * tests write such a record next to ordinary saves, call FinishPendingChange and then reload from
 * disk to see what a new run would find. Because the record holds final values and not
 * differences, doing it twice gives the same result, and a change that cannot be delivered is
 * dropped without touching the money.
 */
#include "core/LevelSaves.h"
#include "core/SaveRecord.h"
#include "cref/CrefBrain.h"
#include "cref/Crefs.h"
#include "economy/MoneyCommit.h"
#include "platform/nrbf/RecordCodec.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/RecordFile.h"
#include "save/MainSaveLoad.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavel::Cref;

// A valid pending purchase that opens slot 7, used as the base the tests alter. Money and earnings
// are the amounts after the purchase, not the price.
MoneyCommit SlotPurchase() {
    MoneyCommit c;
    c.pending = true;
    c.moneyId = "money";
    c.money = 89.5;
    c.moneyRealId = "moneyReal";
    c.earningsId = "levelEarnings";
    c.earnings = 400;
    c.slot = 7;
    return c;
}

TEST(MoneyCommitRecord, RoundTripsAndRefusesWhatTheGameNeverWrites) {
    MoneyCommit card = SlotPurchase();
    // A slot of -1 means the change opens no slot. A card raises a variable instead, named by
    // rankId.
    card.slot = -1;
    card.rankId = "speedUpgrade";
    card.rank = 3;
    // The default record is included because one with nothing pending and no names has to be
    // readable too.
    for (const MoneyCommit& record : {SlotPurchase(), card, MoneyCommit{}}) {
        const auto back = ReadSaveRecord(orbisk::nrbf::EncodeRecord<MoneyCommitCodec>(record));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(std::get<MoneyCommit>(*back), record);
    }
    const std::pair<const char*, std::function<void(MoneyCommit&)>> refused[] = {
        {"negative money", [](MoneyCommit& r) { r.money = -1; }},
        {"money past any amount", [](MoneyCommit& r) { r.money = std::numeric_limits<double>::infinity(); }},
        {"earnings that are no number", [](MoneyCommit& r) { r.earnings = std::nan(""); }},
        {"a negative rank", [](MoneyCommit& r) { r.rank = -1; }},
        {"a last-seen time before 1970", [](MoneyCommit& r) { r.lastSeen = -5; }},
        {"a slot id below -1", [](MoneyCommit& r) { r.slot = -2; }},
        {"a piece without a level", [](MoneyCommit& r) { r.pieceSlot = 8; }},
        {"a pending change that names no money", [](MoneyCommit& r) { r.moneyId.reset(); }},
        {"an Id that climbs out of the save folder", [](MoneyCommit& r) { r.rankId = "../money"; }},
        {"an empty Id", [](MoneyCommit& r) { r.earningsId = ""; }},
    };
    for (const auto& [what, change] : refused) {
        // Each row starts again from a valid purchase and makes one change, so the refusal can be
        // put down to that change.
        MoneyCommit r = SlotPurchase();
        change(r);
        const auto back =
            orbisk::nrbf::DecodeRecord<MoneyCommitCodec>(orbisk::nrbf::EncodeRecord<MoneyCommitCodec>(r));
        EXPECT_FALSE(back) << what;
    }
}

// A data folder with the variables a change names and a board whose slot 7 is still locked.
class PendingChange : public ::testing::Test {
protected:
    void SetUp() override {
        orbisk::DataFolder::Options options;
        // Collects what the folder reports, so a test can require silence or exactly one message.
        options.report = [this](const std::string& line) { reports.push_back(line); };
        folder = std::make_unique<orbisk::DataFolder>(temp.Path(), options);
        money.Id = "money";
        moneyReal.Id = "moneyReal";
        earnings.Id = "levelEarnings";
        rank.Id = "speedUpgrade";
        lastSeen.Id = "lastSeen";
        // All of these must be in the brain, since a change names its variables by Id and the
        // brain is what FinishPendingChange is given to find them.
        for (CrefBase* c :
             std::initializer_list<CrefBase*>{&money, &moneyReal, &earnings, &rank, &lastSeen}) {
            c->SetSaveFolder(folder.get());
            brain.allCrefs.push_back(c);
        }
        money.SetValue(120);
        money.SaveValue();
        lastSeen.SetValue(5000);
        lastSeen.SaveValue();
        MainSaveLoad::instance = std::make_unique<MainSaveLoad>();
        // Nine empty places, with 0 to 6 open and 7 and 8 locked. Position and id are the same
        // number, which lets the helpers below use an id as an index.
        for (int id = 0; id < 9; ++id)
            MainSaveLoad::instance->SavedPlacementReferences.Add(
                MainSaveLoad::PlacementReferences{false, -1, id < 7, id});
        MainSaveLoad::Save(*folder);
    }

    void Write(const MoneyCommit& change) {
        ASSERT_TRUE(orbisk::WriteRecordFile<MoneyCommitCodec>(*folder, MoneyCommit::kFileName, change));
    }
    MoneyCommit Read() {
        return *orbisk::ReadRecordFile<MoneyCommitCodec>(*folder, MoneyCommit::kFileName, "");
    }
    // Loads the board again first, so the answer comes from disk. This replaces the shared board
    // in memory.
    bool SlotSavedOpen(int id) {
        MainSaveLoad::Load(*folder);
        return MainSaveLoad::instance->SavedPlacementReferences[static_cast<std::size_t>(id)]->isUnlocked;
    }
    MainSaveLoad::PlacementReferences Entry(int id) {
        MainSaveLoad::Load(*folder);
        return *MainSaveLoad::instance->SavedPlacementReferences[static_cast<std::size_t>(id)];
    }
    // What the next start reads: every variable from its file.
    void Reload() {
        for (CrefBase* c : brain.allCrefs) c->LoadValue();
    }

    orbisk::testing::TempDir temp{"unit-commit"};
    std::unique_ptr<orbisk::DataFolder> folder;
    std::vector<std::string> reports;
    CrefBrain brain;
    CrefDOUBLE money, earnings;
    CrefULONG moneyReal;
    CrefINT rank;
    CrefLONG lastSeen;
};

TEST_F(PendingChange, ASlotPurchaseIsFinishedWholeAndTwiceIsTheSameAsOnce) {
    Write(SlotPurchase());
    // The first pass finishes the purchase from the untouched saves. The second finds the goods
    // and the money already in place, as after a kill between the last save and clearing the mark.
    for (int start = 0; start < 2; ++start) {
        if (start == 1) Write(SlotPurchase()); // killed before the record was marked done
        EXPECT_TRUE(LevelSaves::FinishPendingChange(folder.get(), brain));
        Reload();
        EXPECT_TRUE(SlotSavedOpen(7));
        // The neighbouring locked slot must stay locked.
        EXPECT_FALSE(SlotSavedOpen(8));
        EXPECT_EQ(money.Value(), 89.5);
        // The whole-number copy of the money drops the fraction: 89.5 is stored as 89.
        EXPECT_EQ(moneyReal.Value(), 89u);
        EXPECT_EQ(earnings.Value(), 400);
        EXPECT_FALSE(Read().pending);
    }
    EXPECT_FALSE(LevelSaves::FinishPendingChange(folder.get(), brain)) << "a change done is not done again";
    EXPECT_TRUE(reports.empty());
}

TEST_F(PendingChange, ACardRankAndAPaymentForTimeAwayAreFinished) {
    MoneyCommit card = SlotPurchase();
    card.slot = -1;
    card.rankId = "speedUpgrade";
    card.rank = 4;
    Write(card);
    EXPECT_TRUE(LevelSaves::FinishPendingChange(folder.get(), brain));
    Reload();
    EXPECT_EQ(rank.Value(), 4);
    EXPECT_FALSE(SlotSavedOpen(7));

    // A card that puts a piece on the tray: the piece is part of the purchase. One saved before the
    // kill is not put there twice.
    MoneyCommit piece = card;
    piece.pieceSlot = 3;
    piece.pieceLevel = 6;
    // Place 3 starts open and empty. The first pass puts a level 6 piece there, and the second
    // meets that same piece and must leave a single one in the same place.
    for (int start = 0; start < 2; ++start) {
        Write(piece);
        EXPECT_TRUE(LevelSaves::FinishPendingChange(folder.get(), brain));
        EXPECT_EQ(Entry(3), (MainSaveLoad::PlacementReferences{true, 6, true, 3}));
    }

    // The paid-up-to time only moves forward: a later one on disk stands.
    const std::pair<std::int64_t, std::int64_t> away[] = {{9000, 9000}, {3000, 5000}};
    // Against a saved time of 5000, a payment up to 9000 moves it to 9000, while one up to 3000
    // leaves 5000.
    for (auto [paidUpTo, kept] : away) {
        MoneyCommit pay = SlotPurchase();
        pay.slot = -1;
        pay.lastSeenId = "lastSeen";
        pay.lastSeen = paidUpTo;
        // Put back for each row, because the first leaves 9000 on disk and the second is meant to
        // start from 5000.
        lastSeen.SetValue(5000);
        lastSeen.SaveValue();
        Write(pay);
        EXPECT_TRUE(LevelSaves::FinishPendingChange(folder.get(), brain));
        Reload();
        EXPECT_EQ(lastSeen.Value(), kept) << paidUpTo;
    }
}

TEST_F(PendingChange, AChangeWhoseGoodsCannotBeGivenTakesNoMoney) {
    // The board has nine places, so 40 is out of range. The last row names a variable that exists
    // but holds a double, where a rank has to be a whole number.
    const std::pair<const char*, std::function<void(MoneyCommit&)>> cases[] = {
        {"a slot the board does not have", [](MoneyCommit& r) { r.slot = 40; }},
        {"a variable the game does not have", [](MoneyCommit& r) { r.rankId = "gems"; }},
        {"a variable of another kind", [](MoneyCommit& r) { r.rankId = "money"; }},
    };
    for (const auto& [what, change] : cases) {
        reports.clear();
        MoneyCommit r = SlotPurchase();
        change(r);
        Write(r);
        // False here does not mean that nothing was pending, as it does after a finished change.
        // The record was there and was turned down, which the report tells apart.
        EXPECT_FALSE(LevelSaves::FinishPendingChange(folder.get(), brain)) << what;
        Reload();
        // 120 is the amount from SetUp. The goods have to be checked before the money is written,
        // or the player would pay for something not received.
        EXPECT_EQ(money.Value(), 120) << what;
        // The mark is cleared even though nothing was given, so the same impossible change is not
        // tried again at each start.
        EXPECT_FALSE(Read().pending) << what;
        ASSERT_EQ(reports.size(), 1u) << what;
        EXPECT_NE(reports[0].find("Commit.dat"), std::string::npos) << reports[0];
    }
}

} // namespace
