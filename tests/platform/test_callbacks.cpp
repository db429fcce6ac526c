/*
 * Checks how callbacks compare and how a CallbackList behaves when it is changed, even during a
 * call, or loses a target. Listener components, living in a scene of the test's own engine, count
 * their calls and so show what an Invoke ran.
 */
#include "platform/engine/Engine.h"
#include "platform/events/CallbackList.h"

#include <gtest/gtest.h>

namespace orbisk {
namespace {

struct Listener : Component {
    int a = 0, b = 0;
    CallbackList* list = nullptr;
    void A() { ++a; }
    void B() { ++b; }
    // Changes the list from inside its own Invoke, so `list` must be set before the call.
    void RemoveSelfAndAddB() {
        ++a;
        list->Remove(Callback::Of<&Listener::RemoveSelfAndAddB>(*this));
        list->Add(Callback::Of<&Listener::B>(*this));
    }
};

TEST(Callback, EqualByTargetAndFunction) {
    Engine e;
    auto& x = e.GetScene().CreateObject("x").AddComponent<Listener>();
    auto& y = e.GetScene().CreateObject("y").AddComponent<Listener>();
    EXPECT_EQ(Callback::Of<&Listener::A>(x), Callback::Of<&Listener::A>(x));
    EXPECT_FALSE(Callback::Of<&Listener::A>(x) == Callback::Of<&Listener::B>(x));
    EXPECT_FALSE(Callback::Of<&Listener::A>(x) == Callback::Of<&Listener::A>(y));
}

TEST(CallbackList, AddedTwiceRunsTwiceAndOneRemoveTakesOne) {
    Engine e;
    auto& x = e.GetScene().CreateObject("x").AddComponent<Listener>();
    CallbackList list;
    list.Add(Callback::Of<&Listener::A>(x));
    list.Add(Callback::Of<&Listener::A>(x));
    list.Invoke();
    EXPECT_EQ(x.a, 2);
    list.Remove(Callback::Of<&Listener::A>(x));
    list.Remove(Callback::Of<&Listener::B>(x)); // not in the list: nothing happens
    list.Invoke();
    // Two calls from the first Invoke plus one from the entry that is left.
    EXPECT_EQ(x.a, 3);
    EXPECT_EQ(list.Count(), 1u);
}

TEST(CallbackList, ChangesDuringInvokeApplyFromTheNextInvoke) {
    Engine e;
    auto& x = e.GetScene().CreateObject("x").AddComponent<Listener>();
    CallbackList list;
    x.list = &list;
    list.Add(Callback::Of<&Listener::RemoveSelfAndAddB>(x));
    list.Invoke();
    EXPECT_EQ(x.a, 1);
    EXPECT_EQ(x.b, 0) << "a callback added during the call waits for the next one";
    list.Invoke();
    EXPECT_EQ(x.a, 1);
    EXPECT_EQ(x.b, 1);
}

TEST(CallbackList, DestroyedTargetIsNeverCalled) {
    Engine e;
    auto& x = e.GetScene().CreateObject("x").AddComponent<Listener>();
    CallbackList list;
    list.Add(Callback::Of<&Listener::A>(x));
    e.GetScene().Destroy(x.Owner());
    e.Frame(0.1f); // memory gone
    // The frame has freed x, so its counter can no longer be read; the check uses the count Invoke
    // returns.
    EXPECT_EQ(list.Invoke(), 0u);
}

} // namespace
} // namespace orbisk
