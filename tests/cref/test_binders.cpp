/*
 * Checks the components that follow a variable: plain listeners, text updaters, the resetter and
 * the level number label. The fixture creates a listener inside a build scope, fills in its fields
 * and attaches a hook that counts calls. Most tests then run a frame so that the component has
 * started, change or signal the variable, and read the hook's count, the label's text or the
 * number of subscribers left on the variable.
 */
#include "cref/Crefs.h"
#include "cref/helper/CrefListener.h"
#include "cref/helper/CrefValueResetter.h"
#include "cref/helper/LevelNumberListener.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavel::Cref;
using namespace Tavel::Cref::Helper;

struct Hooked : orbisk::Component {
    int calls = 0;
    void Called() { ++calls; }
};

class Binders : public ::testing::Test {
protected:
    template<class T>
    T& Make(const char* name) {
        return engine.GetScene().CreateObject(name).AddComponent<T>();
    }
    template<class T>
    T& Listen(CrefBase& cref, Hooked& hook, bool stopOnDisable = true) {
        // The scope holds back the component's start-up until this method returns, so it wakes
        // with its variable and its disable rule already set.
        orbisk::BuildScope build(engine.GetScene());
        T& l = Make<T>("listener");
        l.cref = &cref;
        l.stopListenOnDisable = stopOnDisable;
        l.OnValueChangeUEvent.Add(orbisk::Callback::Of<&Hooked::Called>(hook));
        return l;
    }
    orbisk::Engine engine;
};

TEST_F(Binders, EventListenerSkipsTheStartButHearsEverySignal) {
    CrefEvent e;
    Hooked& hook = Make<Hooked>("hook");
    Listen<CrefListener>(e, hook);
    engine.Frame(0.1f);
    EXPECT_EQ(hook.calls, 0);
    e.InvokeEvent();
    e.InvokeEvent();
    EXPECT_EQ(hook.calls, 2);
}

TEST_F(Binders, DisablingTable) {
    for (bool stopOnDisable : {true, false}) {
        CrefINT v;
        Hooked& hook = Make<Hooked>("hook");
        CrefListener& l = Listen<CrefListener>(v, hook, stopOnDisable);
        engine.Frame(0.1f);
        // Drops whatever the start itself reported, so the counts below come from the changes
        // alone.
        hook.calls = 0;
        l.SetEnabled(false);
        // Changed while the listener is off: one that stops on disable misses it (0 calls), one
        // that keeps listening hears it (1 call).
        v.SetValue(1);
        EXPECT_EQ(hook.calls, stopOnDisable ? 0 : 1) << stopOnDisable;
        // Enabling must neither call the hook by itself nor subscribe a second time. The next
        // change therefore brings the counts to 1 and 2, with one subscriber in both cases.
        l.SetEnabled(true);
        v.SetValue(2);
        EXPECT_EQ(hook.calls, stopOnDisable ? 1 : 2) << "enabled again: heard once, never twice";
        EXPECT_EQ(v.OnCrefChange.Count(), 1u);
    }
}

TEST_F(Binders, ADestroyedBinderIsNeverCalled) {
    CrefINT v;
    Hooked& hook = Make<Hooked>("hook");
    CrefTextUpdater& l = Listen<CrefTextUpdater>(v, hook);
    l._text = &l.Owner().AddComponent<orbisk::TextLabel>();
    engine.Frame(0.1f);
    // The hook sits on another object and survives, so a call that still got through would be
    // counted.
    engine.GetScene().Destroy(l.Owner());
    engine.Frame(0.1f); // memory gone
    hook.calls = 0;
    v.SetValue(3);
    EXPECT_EQ(hook.calls, 0);
    EXPECT_EQ(v.OnCrefChange.Count(), 0u);
}

TEST_F(Binders, TextUpdatersShowTheValue) {
    CrefBOOL flag;
    CrefULONG money;
    CrefEvent tick;
    tick.Id = "tick";
    Hooked& hook = Make<Hooked>("hook");
    CrefTextUpdater& a = Listen<CrefTextUpdater>(flag, hook);
    CrefMoneyTextUpdater& b = Listen<CrefMoneyTextUpdater>(money, hook);
    CrefTextUpdater& c = Listen<CrefTextUpdater>(tick, hook);
    for (CrefListener* l : std::initializer_list<CrefListener*>{&a, &b, &c})
        l->Owner().AddComponent<orbisk::TextLabel>();
    a._text = a.Owner().GetComponent<orbisk::TextLabel>();
    b._text = b.Owner().GetComponent<orbisk::TextLabel>();
    c._text = c.Owner().GetComponent<orbisk::TextLabel>();
    engine.Frame(0.1f);
    flag.SetValue(true);
    // From a thousand on, the money text is scaled with two decimals: 1500 / 1000 gives "1.50 K".
    money.SetValue(1500);
    tick.InvokeEvent();
    EXPECT_EQ(a._text->Text(), "True");
    EXPECT_EQ(b._text->Text(), "1.50 K");
    EXPECT_EQ(c._text->Text(), "Event: tick");
}

TEST_F(Binders, ResetterRunsAtCreationOrAtStart) {
    for (bool onStart : {false, true}) {
        CrefINT v;
        v.SetDefaultValue(7);
        v.SetValue(1);
        CrefValueResetter* r = nullptr;
        {
            orbisk::BuildScope build(engine.GetScene());
            r = &Make<CrefValueResetter>("resetter");
            // The empty entry must be skipped without stopping the reset of the others.
            r->crefToReset = {&v, nullptr};
            r->resetOnStart = onStart;
        }
        // The value was 1 and the default is 7. Without resetOnStart the reset has run once the
        // scope closes; with it the 1 stays until the first frame.
        EXPECT_EQ(v.Value(), onStart ? 1 : 7) << onStart;
        engine.Frame(0.1f);
        EXPECT_EQ(v.Value(), 7);
    }
}

TEST_F(Binders, LevelNumberCountsFromOne) {
    CrefINT level;
    level.SetValue(4);
    auto& l = Make<Tavel::Helper::LevelNumberListener>("level");
    l.levelNumber = &level;
    l._text = &l.Owner().AddComponent<orbisk::TextLabel>();
    // Called directly, without a frame: the stored level counts from zero, so 4 is shown as "5".
    l.UpdateText();
    EXPECT_EQ(l._text->Text(), "5");
}

} // namespace
