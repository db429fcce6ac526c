/*
 * Checks how the tray gets its pieces: none in the tutorial, one shortly after a normal start, and
 * further ones on request from a list chosen by the unlocked columns. It also checks that the
 * canAdd value follows the free tray slots and that clearing the tray frees the slots before the
 * pieces are gone.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

TEST(NumberTable, TutorialMakesNoPieceAndOpensTheTray) {
    BoardFixture b({"..."}, 3, /*tutorial=*/true);
    // Set to false first, so that the true below can only come from Init.
    b.canAdd.SetValue(false);
    b.Tray().Init();
    EXPECT_TRUE(b.canAdd.Value());
    // Well past the fifth of a second after which a normal start delivers its piece.
    b.Settle(1.0f);
    EXPECT_FALSE(b.TraySlot(0).IsFull());
}

TEST(NumberTable, OnePieceAFifthOfASecondAfterStart) {
    BoardFixture b({"..."}, 3, /*tutorial=*/false);
    // The fixture already ran a second of frames: exactly one piece arrived, in the first slot.
    EXPECT_TRUE(b.TraySlot(0).IsFull());
    EXPECT_FALSE(b.TraySlot(1).IsFull());
    EXPECT_EQ(b.Tray().spawnedNumbers.size(), 1u);
    Number* piece = b.TraySlot(0).GetCurrentNumber();
    EXPECT_NEAR(Length(piece->GetTransform().Position() - b.TraySlot(0).GetNumberParent()->Position()), 0,
                1e-4);
}

// The board's highest unlocked column is the index of the list: "..#" reaches column 1 and gives a
// piece of level 1. A fully locked board still draws from list 0.
TEST(NumberTable, DrawsFromTheListOfTheHighestUnlockedColumn) {
    // Spawn list i holds only level i, so the level tells which list was used.
    struct Case {
        std::vector<std::string> lines;
        int level;
    };
    const Case cases[] = {{{"###", "###"}, 0}, {{".##", "###"}, 0}, {{"..#", ".##"}, 1}, {{"...", ".##"}, 2}};
    for (const Case& c : cases) {
        BoardFixture b(c.lines);
        b.Tray().SpawnNewNumber();
        ASSERT_TRUE(b.TraySlot(0).IsFull());
        EXPECT_EQ(b.TraySlot(0).GetLevel(), c.level);
    }
}

TEST(NumberTable, CanAddFollowsFreeTraySlots) {
    BoardFixture b({"..."}, 2);
    struct Counter : Component {
        int changes = 0;
        void Changed() { ++changes; }
    };
    auto& counter = b.engine.GetScene().CreateObject("c").AddComponent<Counter>();
    b.canAdd.AddEvent(Callback::Of<&Counter::Changed>(counter));
    b.Tray().SpawnNewNumber();
    EXPECT_TRUE(b.canAdd.Value());
    b.Tray().SpawnNewNumber();
    EXPECT_FALSE(b.canAdd.Value());
    // Only the difference from here on counts, whatever number of calls came before.
    const int changes = counter.changes;
    b.Tray().SpawnNewNumber(); // full: nothing happens, nothing is written
    EXPECT_EQ(counter.changes, changes);
    EXPECT_EQ(b.Tray().spawnedNumbers.size(), 2u);
    // The pointer is fetched before the slot is emptied, because it is needed again to drop the
    // piece back.
    Number* picked = b.TraySlot(1).GetCurrentNumber();
    b.TraySlot(1).SetEmpty(); // picked up
    EXPECT_TRUE(b.canAdd.Value());
    EXPECT_EQ(counter.changes, changes + 1) << "listeners hear only real changes";
    b.TraySlot(1).Occupy(picked, true); // dropped back
    EXPECT_FALSE(b.canAdd.Value());
}

TEST(NumberTable, RemovingAllSpawnedPiecesEmptiesTheTray) {
    BoardFixture b({"..."}, 2);
    b.Tray().SpawnNewNumber();
    b.Tray().SpawnNewNumber();
    const Ref<Number> first(b.TraySlot(0).GetCurrentNumber()), second(b.TraySlot(1).GetCurrentNumber());
    b.Tray().RemoveAllSpawnedGears();
    EXPECT_FALSE(b.TraySlot(0).IsFull());
    EXPECT_TRUE(b.Tray().spawnedNumbers.empty());
    b.Settle(0.2f);
    EXPECT_TRUE(first && second) << "still flying away";
    b.Settle(0.3f);
    EXPECT_FALSE(first || second) << "flown away and gone";
}

} // namespace
} // namespace orbisk::testing
