/*
 * Checks components that listen to observable values and events: how they react to signals, being
 * disabled and being destroyed, and what their text labels show. Each test creates a value on the
 * stack, wires a listener to it, runs a frame so the listener starts, then changes the value and
 * reads a call counter or the label. The money tests share a fixture whose label already shows
 * 100, and follow the amount held back from it.
 */
#include "cref/Crefs.h"
#include "cref/helper/CrefListener.h"
#include "cref/helper/CrefValueResetter.h"
#include "cref/helper/LevelNumberListener.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Tavel::Cref;
using namespace Tavel::Cref::Helper;

struct Hooked : orbisk::Component {
    int calls = 0;
    void Called() { ++calls; }
};

class Binders : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture, and so a new engine, for each test, but loops inside a test
    // keep adding objects to the same scene.
    template<class T>
    T& Make(const char* name) {
        return engine.GetScene().CreateObject(name).AddComponent<T>();
    }
    template<class T>
    T& Listen(CrefBase& cref, Hooked& hook, bool stopOnDisable = true) {
        // The scope keeps the new component from starting until its fields are set, so the
        // listener finds its cref and its disable rule already in place.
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
        // Calls made during the start are dropped, so the counts below come from the two SetValue
        // calls alone. A listener that stops on disable misses the 1 and hears the 2, giving 0
        // then 1; the other hears both, giving 1 then 2.
        hook.calls = 0;
        l.SetEnabled(false);
        v.SetValue(1);
        EXPECT_EQ(hook.calls, stopOnDisable ? 0 : 1) << stopOnDisable;
        l.SetEnabled(true);
        v.SetValue(2);
        EXPECT_EQ(hook.calls, stopOnDisable ? 1 : 2) << "enabled again: heard once, never twice";
        // One subscription must remain after enabling again; a second would make each change count
        // twice.
        EXPECT_EQ(v.OnCrefChange.Count(), 1u);
    }
}

TEST_F(Binders, ADestroyedBinderIsNeverCalled) {
    CrefINT v;
    // The hook sits on its own object, so it outlives the listener and can still count a call that
    // should not come.
    Hooked& hook = Make<Hooked>("hook");
    CrefTextUpdater& l = Listen<CrefTextUpdater>(v, hook);
    l._text = &l.Owner().AddComponent<orbisk::TextLabel>();
    engine.Frame(0.1f);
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
    money.SetValue(1500);
    tick.InvokeEvent();
    EXPECT_EQ(a._text->Text(), "True");
    EXPECT_EQ(b._text->Text(), "1.50 K");
    EXPECT_EQ(c._text->Text(), "Event: tick");
}

// A money label that holds part of the money back and counts it in: what it shows frame by frame.
class MoneyLabel : public Binders {
protected:
    MoneyLabel() {
        Hooked& hook = Make<Hooked>("hook");
        money.SetValue(kStart);
        label = &Listen<CrefMoneyTextUpdater>(money, hook);
        label->_text = &label->Owner().AddComponent<orbisk::TextLabel>();
        engine.Frame(kDt);
    }
    std::string Text() const { return std::string(label->_text->Text()); }
    // The frames of `seconds`, and the texts shown at their ends.
    std::vector<std::string> Play(float seconds) {
        std::vector<std::string> shown;
        // The small slack absorbs float rounding in the summed steps, so half a second gives 30
        // frames and not a stray 31st.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            engine.Frame(kDt);
            shown.push_back(Text());
        }
        return shown;
    }
    static constexpr float kDt = 1.0f / 60;
    static constexpr std::uint64_t kStart = 100;

    CrefULONG money;
    CrefMoneyTextUpdater* label = nullptr;
};

TEST_F(MoneyLabel, HoldsAPaymentBackThenCountsItInWithoutAJump) {
    // The label shows the money less the held amount: 900 - 800 = 100 here, and 912 - 800 = 112
    // after the line pays. Both are read without a frame in between, so the text must follow the
    // calls directly.
    money.SetValue(kStart + 800);
    label->HoldBack(800);
    EXPECT_EQ(Text(), "100") << "the old amount while the payment is held";
    EXPECT_EQ(Play(1.0f).back(), "100");
    money.SetValue(kStart + 812); // a line pays meanwhile: that shows at once
    EXPECT_EQ(Text(), "112");

    label->CountUp(0.25f, 0.5f);
    EXPECT_EQ(Play(0.2f).back(), "112") << "nothing moves before the delay is over";
    std::vector<int> counted;
    // With the 0.2 s already played this reaches 0.9 s, past the 0.25 s delay plus the 0.5 s
    // count. Reading the text as an int works because the amounts stay below 1000, where no unit
    // suffix appears.
    for (const std::string& text : Play(0.7f)) counted.push_back(std::stoi(text));
    EXPECT_EQ(counted.back(), 912);
    EXPECT_FALSE(label->CountingUp());
    EXPECT_EQ(label->HeldBack(), 0u);
    for (std::size_t i = 1; i < counted.size(); ++i) EXPECT_GE(counted[i], counted[i - 1]) << "frame " << i;
    const auto between =
        std::count_if(counted.begin(), counted.end(), [](int v) { return v > 112 && v < 912; });
    EXPECT_GE(between, 10) << "the label rises over many frames rather than jumping";
}

TEST_F(MoneyLabel, EdgesOfTheHold) {
    struct Case {
        const char* what;
        std::uint64_t money;     // the money when the count is looked at
        std::uint64_t heldFirst; // held back at the start
        float countFor;          // seconds of a count-up before a second payment is held (0: no count)
        std::uint64_t heldThen;  // the second payment
        const char* shown;       // the label then (null: mid-count, checked by the held amount)
    };
    // With 200 in money and 900 held, an unsigned subtraction would wrap, so the label must stop
    // at 0. Two holds add up: 2000 - 900 - 600 = 500.
    const Case cases[] = {
        {"spent below what is held: nothing, never a wrapped-around figure", 200, 900, 0, 0, "0"},
        {"two payments while the panel is open add up", 2000, 900, 0, 600, "500"},
        {"a payment held during a count-up: the count stops where it stood", 2000, 1000, 0.3f, 500, nullptr},
        {"nothing held: the whole amount", 2000, 0, 0, 0, "2.00 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        money.SetValue(kStart);
        label->CountUp(0, 0); // whatever an earlier case left held goes
        Play(kDt);
        label->HoldBack(c.heldFirst);
        if (c.countFor > 0) {
            label->CountUp(0, 10);
            Play(c.countFor);
        }
        // Read after the partial count-up, so it is what that count has left held: 0.3 s of a 10 s
        // count must release some of the 1000 but not all.
        const std::uint64_t before = label->HeldBack();
        if (c.countFor > 0) {
            EXPECT_TRUE(before > 0 && before < c.heldFirst) << before;
        }
        label->HoldBack(c.heldThen);
        EXPECT_EQ(label->HeldBack(), before + c.heldThen);
        EXPECT_FALSE(label->CountingUp());
        money.SetValue(c.money);
        if (c.shown) {
            EXPECT_EQ(Text(), c.shown);
        }
        // Half a second without a count-up must not release any of the hold.
        Play(0.5f);
        EXPECT_EQ(label->HeldBack(), before + c.heldThen) << "held until counted in";
    }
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
            // The null entry checks that the resetter skips empty slots in its list.
            r->crefToReset = {&v, nullptr};
            r->resetOnStart = onStart;
        }
        // Closing the scope runs the creation step, which already restores the default 7 when
        // resetOnStart is false. Otherwise the 1 stays until the first frame runs the start.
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
    // Called directly, so the check needs no frame or change signal; the stored level counts from
    // zero, and 4 is shown as 5.
    l.UpdateText();
    EXPECT_EQ(l._text->Text(), "5");
}

} // namespace
