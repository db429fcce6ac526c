/*
 * Follows single pieces through being placed, destroyed and hovered, and checks which levels can
 * be spawned. A slot and its piece each hold their own link to the other, and the first two tests
 * depend on the moments when these disagree. The hover test drives frames by hand, since its
 * effects wear off with time.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

// Remembers which slot the piece named when its onPlaced fired.
struct PlacedProbe : Component {
    Number* piece = nullptr;
    std::vector<PlacementPoint*> seen;
    void Placed() { seen.push_back(piece->GetCurrentPlacementPoint()); }
};

TEST(Number, OnPlacedFiresOnLineSlotsBeforeTheSlotIsRecorded) {
    BoardFixture b({"..."});
    Number& piece = b.Put(b.TraySlot(0), 2);
    auto& probe = b.engine.GetScene().CreateObject("probe").AddComponent<PlacedProbe>();
    probe.piece = &piece;
    piece.onPlaced.Add(Callback::Of<&PlacedProbe::Placed>(probe));
    b.TraySlot(0).SetEmpty();
    b.TraySlot(1).Occupy(&piece, true); // tray slot: no event
    EXPECT_TRUE(probe.seen.empty());
    // Emptying the slot clears only the slot's side of the link. The piece goes on naming this
    // tray slot until it is recorded in the next one, and that is what the listener reads below.
    b.TraySlot(1).SetEmpty();
    b.Slot(0, 0).Occupy(&piece, true);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0], &b.TraySlot(1)) << "listeners still see where it came from";
    EXPECT_EQ(piece.GetCurrentPlacementPoint(), &b.Slot(0, 0));
}

TEST(Number, DestroyingEmptiesItsSlotUnlessItBelongsToNone) {
    BoardFixture b({"12."});
    Number* first = b.Slot(0, 0).GetCurrentNumber();
    Number* second = b.Slot(0, 1).GetCurrentNumber();
    const std::size_t before = NumberManager::instance->spawnedNumbers.size();
    // After this the piece names no slot while the slot still counts as full, so destroying the
    // piece has no slot to empty.
    second->ClearPlacementPoint(); // as a merged piece
    NumberManager::instance->DestroyNumber(second);
    EXPECT_TRUE(b.Slot(0, 1).IsFull()) << "a piece that belongs nowhere empties no slot";
    Ref<Number> firstRef(first);
    NumberManager::instance->DestroyNumber(firstRef);
    EXPECT_FALSE(b.Slot(0, 0).IsFull());
    // Both pieces leave the list as soon as they are destroyed, before a frame has run.
    EXPECT_EQ(NumberManager::instance->spawnedNumbers.size(), before - 2);
    b.engine.Frame(BoardFixture::kDt);
    NumberManager::instance->DestroyNumber(firstRef); // already gone: nothing happens
}

TEST(Number, HoverPartsAndLightsThenSettlesBack) {
    BoardFixture b({"12."});
    Number& hovered = *b.Slot(0, 1).GetCurrentNumber();
    Number& left = *b.Slot(0, 0).GetCurrentNumber();
    // Thirty frames of calls may add only three routines: a reset for each piece and the light
    // timer of the hovered one. A repeated call has to prolong the running routine, or they would
    // pile up for as long as the hover lasts.
    const std::size_t routinesBefore = b.engine.GetRoutines().RoutineCount();
    for (int i = 0; i < 30; ++i) {
        hovered.LerpMeshToRight();
        left.LerpMeshToLeft();
        hovered.RevealLight();
        b.engine.Frame(BoardFixture::kDt);
    }
    EXPECT_EQ(b.engine.GetRoutines().RoutineCount(), routinesBefore + 3) << "one reset each, one light timer";
    EXPECT_GT(hovered.meshRoot->LocalPosition().x, 0.2f);
    EXPECT_LT(left.meshRoot->LocalPosition().x, -0.2f);
    EXPECT_TRUE(hovered.lightRoot.Object()->ActiveSelf());
    b.Settle(0.12f);
    EXPECT_FALSE(hovered.lightRoot.Object()->ActiveSelf()) << "light off 0.1 s after the hover";
    // Together with the 0.12 s above this makes 0.42 s since the last hover call, just past the
    // 0.4 s the meshes need to come to rest.
    b.Settle(0.3f);
    EXPECT_NEAR(hovered.meshRoot->LocalPosition().x, 0, 1e-5) << "at rest 0.4 s after the hover";
    EXPECT_NEAR(left.meshRoot->LocalPosition().x, 0, 1e-5);
}

// A level is the index of its template, so with ten templates 9 is the last level that yields a
// piece and 10 yields null.
TEST(NumberManager, TenTemplatesGiveLevelsZeroToNine) {
    BoardFixture b({"."});
    EXPECT_EQ(NumberManager::instance->GetMaxNumberCount(), 10);
    Number* top = NumberManager::instance->SpawnNumber(nullptr, 9, false);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetLevel(), 9);
    EXPECT_EQ(NumberManager::instance->SpawnNumber(nullptr, 10, false), nullptr) << "no template, no piece";
}

} // namespace
} // namespace orbisk::testing
