/*
 * Each test puts a board on a data folder in a temporary directory, then checks what the save
 * record holds afterwards or what a stored record did to the board. A record that a board should
 * start from has to be in the folder before Board is called, because the level takes it in while
 * it is being made. ReadRecord decodes the stored bytes again, so its checks cover what was
 * written and not just what the live board holds. A restart is played by destroying one board and
 * making another on the same folder.
 */
#include "../board/BoardFixture.h"
#include "TempDir.h"

#include "platform/nrbf/RecordCodec.h"
#include "platform/storage/DataFolder.h"
#include "progression/UnlockSystem.h"
#include "save/MainSaveLoad.h"
#include "save/PlacementPointSaveHandler.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orbisk::testing {
namespace {

namespace fs = std::filesystem;
using Entry = MainSaveLoad::PlacementReferences;

// A board that saves to a real folder; `saved` is written there before the level is made.
class BoardSave : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::Options options;
        options.report = [this](const std::string& line) { reports.push_back(line); };
        folder = std::make_unique<DataFolder>(root, options);
        // The instance is static and outlives a test. Without this reset a board could start from
        // the record of the test before it.
        MainSaveLoad::instance.reset();
    }

    // An empty optional becomes a null entry in the list. A failed ASSERT here only leaves this
    // helper; the calling test goes on.
    void WriteRecord(const std::vector<std::optional<Entry>>& entries) {
        MainSaveLoad record;
        for (const auto& e : entries) record.SavedPlacementReferences.Add(e);
        ASSERT_TRUE(
            folder->Write(MainSaveLoad::kFileName, orbisk::nrbf::EncodeRecord<MainSaveLoadCodec>(record)));
    }
    // The checks are EXPECT because ASSERT returns without a value, which does not compile in a
    // function that returns a record.
    MainSaveLoad ReadRecord() {
        auto bytes = folder->Read(MainSaveLoad::kFileName);
        EXPECT_TRUE(bytes);
        auto record = orbisk::nrbf::DecodeRecord<MainSaveLoadCodec>(*bytes);
        EXPECT_TRUE(record) << record.error();
        return *record;
    }
    std::unique_ptr<BoardFixture> Board(std::vector<std::string> lines) {
        return std::make_unique<BoardFixture>(std::move(lines), 2, true, 10, false, folder.get());
    }

    // Members are made in this order and destroyed in reverse: root needs temp's path, and the
    // folder object is gone before temp is.
    testing::TempDir temp{"unit-board"};
    const fs::path root = temp.Path();
    std::unique_ptr<DataFolder> folder;
    std::vector<std::string> reports;
};

TEST_F(BoardSave, FreshInstallWritesOneEntryPerListedSlot) {
    auto b = Board({".##"});
    MainSaveLoad record = ReadRecord();
    ASSERT_EQ(record.SavedPlacementReferences.Count(), 5u); // three line slots, two tray slots
    const Entry first = *record.SavedPlacementReferences[0];
    // An empty slot is stored as not full with level -1. The order is isFull, level, isUnlocked,
    // ID.
    EXPECT_EQ(first, (Entry{false, -1, true, 0}));
    EXPECT_EQ(*record.SavedPlacementReferences[1], (Entry{false, -1, false, 1}));
    EXPECT_EQ(*record.SavedPlacementReferences[3], (Entry{false, -1, true, 3})) << "tray slots have no lock";
}

TEST_F(BoardSave, EveryChangeIsWrittenAndComesBack) {
    {
        // The inner scope destroys this board before the second one is made, so the second can
        // only know what was saved.
        auto b = Board({"..#"});
        b->Put(b->Slot(0, 1), 4);
        b->Put(b->TraySlot(0), 2);
        b->Slot(0, 2).GetUnlockSystem()->Unlock(); // recorded with the slot's next save
        b->Slot(0, 2).SaveThis();
    }
    auto b = Board({"..#"});
    b->Settle(0.3f);
    EXPECT_EQ(b->Pattern(0), ".4.");
    EXPECT_EQ(b->TrayPattern(), "2.");
    EXPECT_TRUE(b->Slot(0, 2).CanTakeNumber()) << "the bought slot stays bought";
}

TEST_F(BoardSave, EntriesMatchSlotsByPositionAndNeverRenameThem) {
    // One changed byte gave slot 0's entry the id of slot 1: both slots then answered to
    // one entry and slot 0's later changes were lost. The level's ids stand.
    WriteRecord({Entry{true, 3, true, 1}, Entry{false, -1, true, 1}});
    auto b = Board({".."});
    EXPECT_EQ(b->Slot(0, 0).ID(), 0);
    EXPECT_EQ(b->Slot(0, 0).GetLevel(), 3);
    EXPECT_EQ(b->Slot(0, 1).ID(), 1);
    MainSaveLoad record = ReadRecord();
    // Nothing has changed on the board yet, so making it has already written the corrected id
    // back.
    EXPECT_EQ(record.SavedPlacementReferences[0]->ID, 0) << "the entry names its slot again";
    b->Put(b->Slot(0, 1), 4);
    record = ReadRecord();
    EXPECT_EQ(record.SavedPlacementReferences[0]->level, 3);
    EXPECT_EQ(record.SavedPlacementReferences[1]->level, 4);
}

TEST_F(BoardSave, ABoughtSlotIsSavedAtOnceAndStaysBoughtAfterARestart) {
    auto b = Board({".#"});
    auto& lock = dynamic_cast<UnlockSystem&>(*b->Slot(0, 1).GetUnlockSystem());
    lock.Buy(); // bought and left empty
    // No other change or save comes between Buy and this read, so the purchase itself must have
    // caused the write.
    EXPECT_TRUE(ReadRecord().SavedPlacementReferences[1]->isUnlocked);
    b.reset();
    auto again = Board({".#"});
    EXPECT_TRUE(again->Slot(0, 1).CanTakeNumber());
}

TEST_F(BoardSave, AShortRecordRestoresWhatItHasAndCompletesItself) {
    WriteRecord({Entry{true, 5, true, 0}});
    auto b = Board({".#"});
    EXPECT_EQ(b->Pattern(0), "5#") << "the missing slots keep their authored state";
    MainSaveLoad record = ReadRecord();
    // Two line slots and two tray slots make four, so three entries were added to the one stored.
    // The second tray slot is at index 2 + 1 = 3.
    ASSERT_EQ(record.SavedPlacementReferences.Count(), 4u) << "entries appended for the other slots";
    b->Put(b->TraySlot(1), 7);
    EXPECT_EQ(ReadRecord().SavedPlacementReferences[3]->level, 7) << "and their changes are saved";
}

TEST_F(BoardSave, AnUnlockedEntryOpensALockButALockedOneNeverLocks) {
    // A slot ends up open if either the level or its entry says so: slot 0 by the level, slot 1 by
    // its entry, slot 2 by neither.
    WriteRecord({Entry{false, -1, false, 0}, Entry{false, -1, true, 1}, Entry{false, -1, false, 2}});
    auto b = Board({".##"});
    EXPECT_TRUE(b->Slot(0, 0).CanTakeNumber()) << "authored open stays open";
    EXPECT_TRUE(b->Slot(0, 1).CanTakeNumber());
    EXPECT_FALSE(b->Slot(0, 2).CanTakeNumber());
}

TEST_F(BoardSave, ADamagedFileIsSetAsideAndTheBoardStartsFresh) {
    ASSERT_TRUE(folder->Write(MainSaveLoad::kFileName, std::vector<std::uint8_t>{0, 1, 2, 3}));
    auto b = Board({"..."});
    EXPECT_EQ(b->Pattern(0), "...");
    EXPECT_TRUE(fs::exists(root / "MainSaveLoad.dat.corrupt"));
    ASSERT_EQ(reports.size(), 1u);
    // A new file now stands in place of the damaged one, with three line slots and two tray slots.
    EXPECT_EQ(ReadRecord().SavedPlacementReferences.Count(), 5u);
}

TEST_F(BoardSave, ALevelWithoutATemplateLeavesTheSlotEmpty) {
    WriteRecord({Entry{true, 42, true, 0}});
    auto b = Board({".."});
    EXPECT_EQ(b->Pattern(0), "..");
}

TEST_F(BoardSave, ChangesBeforeTheFirstFrameAreNotWritten) {
    auto b = Board({"..."});
    auto& handler = dynamic_cast<PlacementPointSaveHandler&>(
        *PlacementPointManager::instance->GetPlacementPointSaveHandler());
    // The fixture has already started the handler, so the flag is cleared by hand. The record
    // written when the board was made is still there to read.
    handler.isStart = false;
    b->Put(b->Slot(0, 0), 3);
    EXPECT_FALSE(ReadRecord().SavedPlacementReferences[0]->isFull);
}

} // namespace
} // namespace orbisk::testing
