/*
 * Checks that pieces are drawn from a store filled at level start and return to it when destroyed,
 * and that a returned piece carries nothing over from its earlier use. A destroyed piece goes back
 * only at the end of the frame, so the tests run a frame before they look at the store. References
 * taken during one use must read as empty afterwards, even though the object itself lives on.
 */
#include "BoardFixture.h"

#include "input/Draggable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/TextLabel.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

// Counts the calls it gets: a listener the tray would hang on a piece.
struct Listener : Component {
    int heard = 0;
    void Heard() { ++heard; }
};

TEST(NumberPool, FilledAtLevelStartFromTheBoardAndGivenBackPiecesComeOutAgain) {
    BoardFixture b({"12.", "..."}, 3); // 6 line slots, 3 tray slots
    NumberManager& numbers = *NumberManager::instance;
    // Six line slots and three tray slots make nine, and four more make 13. The two pieces of
    // "12." are already out, which leaves 11 waiting.
    ASSERT_EQ(numbers.piecesToKeep, 9u + 4u) << "one piece a slot, and the merges in flight";
    EXPECT_EQ(numbers.WaitingCount(), numbers.piecesToKeep - 2) << "the two pieces on the board came from it";
    Scene& scene = b.engine.GetScene();
    const std::size_t objects = scene.ObjectCount();

    // The object count is taken just before this, so an equal count afterwards shows that no
    // object was created for the new piece.
    Number* piece = &b.Put(b.Slot(1, 0), 4);
    EXPECT_EQ(scene.ObjectCount(), objects) << "taken from the pool, not made";
    const Ref<Number> ref(piece);
    numbers.DestroyNumber(ref);
    EXPECT_TRUE(ref) << "it goes at the end of the frame, as a destroyed piece did";
    b.engine.Frame(BoardFixture::kDt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(numbers.WaitingCount(), numbers.piecesToKeep - 2);

    // An empty pool makes pieces from the templates again.
    std::vector<Ref<Number>> made;
    // Asks for 13 pieces while 11 wait: the store runs dry and the last two have to be made, which
    // is why the object count grows. The caller can't tell the two kinds apart, as all of them
    // must be live and of level 1.
    for (std::size_t i = 0; i < numbers.piecesToKeep; ++i)
        made.emplace_back(numbers.SpawnNumber(&b.Slot(1, 1).GetTransform(), 1, true));
    EXPECT_EQ(numbers.WaitingCount(), 0u);
    EXPECT_GT(scene.ObjectCount(), objects);
    for (const Ref<Number>& n : made) EXPECT_TRUE(n && n->GetLevel() == 1);
}

// Wears a piece out, puts it away, takes it out again and compares it with one instantiated
// straight from the template. State added to a piece later needs its reset in the store and a
// comparison here, or it can leak from one use into the next.
TEST(NumberPool, APieceHandedOutAgainStartsAsANewOne) {
    BoardFixture b({"...."}, 3);
    NumberManager& numbers = *NumberManager::instance;
    Scene& scene = b.engine.GetScene();
    auto& listener = scene.CreateObject("listener").AddComponent<Listener>();

    // A piece that has been through everything: moved, lit, dotted, coloured, shaking, listened to.
    Number& used = b.Put(b.Slot(0, 0), 5);
    b.Settle(0.2f);
    used.onPlaced.Add(Callback::Of<&Listener::Heard>(listener));
    used.RevealLight();
    used.RevealDot();
    used.ChangeNumberColor({0, 0, 1, 1});
    used.LerpMeshToRight();
    used.Shake();
    used.GetDraggable()->SetStartPoint(&b.TraySlot(0).GetTransform());
    used.MergeMovement(); // disables the drag and swells; it destroys itself half a second later
    const Ref<Number> oldRef(used);
    // The drag handle is watched as well, since references to the parts of a piece must end
    // together with those to the piece.
    const Ref<Draggable> oldHandle(used.GetDraggable());
    // Stops short of the half second after which the merge destroys the piece itself, so that the
    // piece is put away with its tweens and routines still running.
    b.Settle(0.4f);
    ASSERT_TRUE(oldRef) << "still swelling";
    numbers.DestroyNumber(oldRef);
    b.engine.Frame(BoardFixture::kDt);
    ASSERT_FALSE(oldRef);
    EXPECT_FALSE(oldHandle);

    Transform& holder = *b.Slot(0, 1).GetNumberParent();
    Number& reused = *numbers.SpawnNumber(&holder, 3, true);
    // The whole comparison rests on getting the very same object back; with another piece from the
    // store the checks below would prove nothing.
    ASSERT_EQ(&reused, &used) << "the last piece put away comes out first";
    // Made from the level 3 template under the same holder, without going through the store, so
    // parent and local pose can be compared directly.
    SceneObject& freshRoot = scene.Instantiate(numbers.numbersToSpawn[3], &holder.Object());
    Number& fresh = *freshRoot.GetComponent<Number>();

    // Applies one getter to both pieces and names the property on a mismatch. Comparing with a
    // fresh piece keeps the expected values out of the test, so a changed template needs no change
    // here.
    const auto same = [&](const char* what, auto of) { EXPECT_EQ(of(reused), of(fresh)) << what; };
    same("name", [](Number& n) { return n.Owner().Name(); });
    same("level", [](Number& n) { return n.GetLevel(); });
    same("digit", [](Number& n) { return n.digitLabel->Text(); });
    same("parent", [](Number& n) { return n.GetTransform().Parent(); });
    same("position", [](Number& n) { return n.GetTransform().LocalPosition(); });
    same("rotation", [](Number& n) { return n.GetTransform().LocalEulerAngles(); });
    same("scale", [](Number& n) { return n.GetTransform().LocalScale(); });
    same("mesh position", [](Number& n) { return n.meshRoot->LocalPosition(); });
    same("mesh rotation", [](Number& n) { return n.meshRoot->LocalEulerAngles(); });
    same("dot", [](Number& n) { return n.IsDotShown(); });
    same("light", [](Number& n) { return n.lightRoot.Object()->ActiveSelf(); });
    same("body colour", [](Number& n) { return n.meshRenderers[0]->GetColor(); });
    same("colour", [](Number& n) { return n.CurrentColor(); });
    same("slot", [](Number& n) { return n.GetCurrentPlacementPoint(); });
    same("listeners", [](Number& n) { return n.onPlaced.Count(); });
    same("can be picked up", [](Number& n) { return n.GetDraggable()->collider->Enabled(); });
    // The answer is true only if the handle has its root and no start point; the tray slot set
    // above must have been forgotten.
    same("tray slot", [](Number& n) { return n.GetDraggable()->GetRoot() && !n.GetDraggable()->startPoint; });
    same("handle", [](Number& n) { return n.GetDraggable()->GetNumber() == &n; });

    // Its old tweens and routines ended with its old life: nothing moves it back into the old pose.
    b.Settle(0.5f);
    // Some leftovers show only with time. The old merge had about a tenth of a second to go, so a
    // routine that outlived its use would act on the reused piece within this half second.
    same("mesh position, settled", [](Number& n) { return n.meshRoot->LocalPosition(); });
    same("mesh rotation, settled", [](Number& n) { return n.meshRoot->LocalEulerAngles(); });
    same("scale, settled", [](Number& n) { return n.GetTransform().LocalScale(); });
    same("light, settled", [](Number& n) { return n.lightRoot.Object()->ActiveSelf(); });
    same("colour, settled", [](Number& n) { return n.CurrentColor(); });
    EXPECT_EQ(reused.CurrentColor(), b.palette.colors[0]) << "a new piece's first frame gives it its colour";
    // Placing on a line slot fires onPlaced, so a listener left from the earlier use would be
    // heard here.
    b.Slot(0, 2).Occupy(&reused, true);
    EXPECT_EQ(listener.heard, 0) << "the old life's listener is gone";
}

} // namespace
} // namespace orbisk::testing
