/*
 * Drives an Engine frame by frame and compares what components append to a shared log with the
 * expected hook order. A frame runs pending starts, then fixed updates, updates and late updates,
 * and ends with the destruction and scene changes that were put off until then. Components keep a
 * reference to the test's log, so tests clear it to drop the setup hooks before the part they
 * check. The remaining tests cover references, pooled objects, transforms, lookup, triggers and
 * scene loads.
 */
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// GCC 12 without optimisation takes a routine defined inside its class, whose frame comes from
// the component's form of the promise's operator new, for a mismatch with the promise's one
// operator delete; the pair is right (see platform/time/Routine.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace orbisk {
namespace {

using Log = std::vector<std::string>;

// Records every hook it receives as "<tag>.<hook>".
class Recorder : public Component {
public:
    Recorder(Log& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) { log_.push_back(tag_ + "." + hook); }
    Log& log_;
    std::string tag_;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { engine.GetClock().SetFixedDeltaTime(0.1f); } // one fixed step per test frame
    Engine engine;
    // Refers into engine, so it has to be declared after it: members are initialised in
    // declaration order.
    Scene& scene = engine.GetScene();
    Log log;
};

TEST_F(SceneTest, HooksRunInPhaseOrderAndCreationOrder) {
    // The frame below lasts 1/60 s, so the fixed step is set to the same length and exactly one
    // fixed update falls in it.
    engine.GetClock().SetFixedDeltaTime(1.0f / 60.0f);
    {
        BuildScope build(scene);
        scene.CreateObject("a").AddComponent<Recorder>(log, "a");
        scene.CreateObject("b").AddComponent<Recorder>(log, "b");
        EXPECT_TRUE(log.empty()) << "hooks wait for the end of the build";
    }
    EXPECT_EQ(log, (Log{"a.create", "a.enable", "b.create", "b.enable"}));
    log.clear();
    engine.Frame(1.0f / 60.0f);
    // A phase finishes for both components before the next one begins, and within a phase a
    // precedes b because it was created first.
    EXPECT_EQ(log,
              (Log{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
}

// Only an update hook of its own; the other frame hooks are Component's.
class UpdateOnly : public Component {
public:
    explicit UpdateOnly(Log& log) : log_(log) {}
    void OnUpdate() override { log_.push_back("u.update"); }

protected:
    Log& log_;
};
// Inherits UpdateOnly's update and adds a late update.
class UpdateAndLate : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
    void OnLateUpdate() override { log_.push_back("ul.late"); }
};
class NoFrameHooks : public Component {};

// The mask has one bit for each frame hook a class overrides, either itself or through a base
// class. Recorder also overrides create, enable, start, disable and destroy, yet gives just three
// bits, so those hooks are not part of it.
static_assert(FrameHooksOf<NoFrameHooks>() == 0);
static_assert(FrameHooksOf<UpdateOnly>() == kUpdateHook);
static_assert(FrameHooksOf<UpdateAndLate>() == (kUpdateHook | kLateUpdateHook));
static_assert(FrameHooksOf<Recorder>() == (kFixedUpdateHook | kUpdateHook | kLateUpdateHook));

TEST_F(SceneTest, FrameHooksInheritedOrOwnRunInCreationOrderAcrossClasses) {
    scene.CreateObject("a").AddComponent<Recorder>(log, "a");
    scene.CreateObject("n").AddComponent<NoFrameHooks>();
    scene.CreateObject("ul").AddComponent<UpdateAndLate>(log);
    SceneObject& b = scene.CreateObject("b");
    b.AddComponent<Recorder>(log, "b");
    scene.CreateObject("u").AddComponent<UpdateOnly>(log);
    engine.Frame(0.1f);
    // b was created between ul and u, so this takes an entry out of the middle and the others must
    // keep their relative order.
    scene.Destroy(b);
    engine.Frame(0.1f); // the destroyed component's memory goes at the end of this frame
    log.clear();
    engine.Frame(0.1f);
    // The first u.update comes from UpdateAndLate, which inherits that hook and was created before
    // the UpdateOnly object. Both log the same text.
    EXPECT_EQ(log, (Log{"a.fixed", "a.update", "u.update", "u.update", "a.late", "ul.late"}));
}

TEST_F(SceneTest, OutsideABuildACreatedComponentWakesAtOnce) {
    scene.CreateObject("a").AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (Log{"a.create", "a.enable"}));
}

TEST_F(SceneTest, InactiveObjectsWakeWhenActivated) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>(log, "c");
    // The child is not switched off itself, but its inactive parent holds back even OnCreate.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"c.create", "c.enable"}));
    log.clear();
    parent.SetActive(false);
    EXPECT_EQ(log, (Log{"c.disable"}));
}

TEST_F(SceneTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto& r = scene.CreateObject("a").AddComponent<Recorder>(log, "a");
    // Create and enable have already run by now, so the clear below removes them and leaves only
    // what happens from here on.
    r.SetEnabled(false);
    log.clear();
    engine.Frame(0.1f);
    EXPECT_TRUE(log.empty());
    r.SetEnabled(true);
    // The start skipped in the disabled frame is still owed. It runs in this frame, ahead of the
    // first fixed update, and OnCreate is not repeated.
    engine.Frame(0.1f);
    EXPECT_EQ(log, (Log{"a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(SceneTest, DestroyNowRunsHooksAndEmptiesReferences) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    auto& rc = child.AddComponent<Recorder>(log, "c");
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> childRef(rc);
    log.clear();
    // Destroying the parent takes the child with it. The hooks run and the references empty before
    // this call returns, although the memory is kept until the end of the frame.
    scene.Destroy(parent);
    EXPECT_EQ(log, (Log{"c.disable", "c.destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.Find("child"), nullptr);
    engine.Frame(0.1f); // memory reclaimed, references still read empty
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, DestroyTimingTable) {
    struct Case {
        const char* name;
        float delay; // < 0: end of frame
        int framesAlive;
    };
    // framesAlive counts the whole frames an object survives after the request. With a delay of
    // 0.25 s the time passed is 0.1, then 0.2, then 0.3 s, so the object is gone in the third
    // frame and the loop stops with frames at 2. A zero delay still lasts until the end of the
    // next frame, which gives 0.
    const Case cases[] = {
        {"end of frame", -1, 0}, {"zero delay", 0, 0}, {"0.25 s at 0.1 s frames", 0.25f, 2}};
    for (const Case& c : cases) {
        Engine e;
        SceneObject& o = e.GetScene().CreateObject("x");
        Ref<SceneObject> ref(o);
        e.Frame(0.1f);
        if (c.delay < 0)
            e.GetScene().DestroyAtEndOfFrame(o);
        else
            e.GetScene().DestroyAfter(o, c.delay);
        EXPECT_TRUE(ref) << c.name << ": still there until the frame ends";
        int frames = 0;
        // The limit of 10 keeps an object that is not destroyed from hanging the test; the count
        // then ends at 10 and fails the comparison.
        for (; frames < 10; ++frames) {
            e.Frame(0.1f);
            if (!ref) break;
        }
        EXPECT_EQ(frames, c.framesAlive) << c.name;
    }
}

// Ticks from a routine every frame and from delayed calls; what a pooled object
// may have running when it is put away.
class Ticker : public Component {
public:
    void Tick() { ++ticks; }
    void StartTicking() {
        StartRoutine(TickEveryFrame());
        // The delay is shorter than one 0.1 s test frame, so an undisturbed call would come due in
        // the very next frame.
        Invoke<&Ticker::Tick>(0.05f);
    }
    int ticks = 0;

private:
    Routine TickEveryFrame() {
        // Waiting before the first tick means that starting the routine does not change the
        // counter by itself.
        co_await NextFrame{};
        Tick();
        co_await NextFrame{};
        Tick();
    }
};

// BeginNewLife cuts an object off from its past without destroying it: references and callbacks
// made earlier go empty, and its routines, delayed calls and tweens end. The object and its
// components stay at the same addresses, which is why the plain C++ references o, ticker and r can
// be used throughout.
TEST_F(SceneTest, ANewLifeEndsEverythingThatReferredToTheOldOne) {
    SceneObject& pool = scene.CreateObject("pool");
    pool.SetActive(false);
    SceneObject& o = scene.CreateObject("o");
    auto& ticker = o.AddComponent<Ticker>();
    auto& r = scene.CreateObject("child", &o).AddComponent<Recorder>(log, "c");
    // Lets the recorder start in its first life, so that the c.start expected later can only be a
    // second start.
    engine.Frame(0.1f);
    ticker.StartTicking();
    engine.GetTweens().LocalMove(o, {5, 0, 0}, 1.0f);
    const Ref<SceneObject> objectRef(o);
    const Ref<Recorder> childRef(r);
    const Callback tick = Callback::Of<&Ticker::Tick>(ticker);
    log.clear();

    // Putting the object under the inactive pool makes it inactive too. Passing false gives up the
    // default of keeping the world placement.
    o.GetTransform().SetParent(&pool.GetTransform(), false);
    scene.BeginNewLife(o);
    EXPECT_EQ(log, (Log{"c.disable"})) << "put away, not destroyed";
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(tick());
    EXPECT_EQ(engine.GetRoutines().RoutineCount(), 0u);
    EXPECT_EQ(engine.GetRoutines().PendingInvokeCount(), 0u);

    // The tween was heading for x = 5 over one second, so two frames of 0.1 s would visibly move
    // the object if it were still running.
    const Vec3 before = o.GetTransform().LocalPosition();
    log.clear();
    // Without the inactive parent the object is active again, which brings c.enable at once;
    // c.start waits for the next frame.
    o.GetTransform().SetParent(nullptr, false);
    const int ticks = ticker.ticks;
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(ticker.ticks, ticks) << "its routine and delayed call ended with the old life";
    EXPECT_EQ(o.GetTransform().LocalPosition(), before) << "the tween ended without a write";
    // Start appears only in the first of the two frames, and there is no c.create because the
    // component was not built anew.
    EXPECT_EQ(log,
              (Log{"c.enable", "c.start", "c.fixed", "c.update", "c.late", "c.fixed", "c.update", "c.late"}))
        << "it starts again as a new one would";
    EXPECT_FALSE(objectRef) << "the old references stay empty";
    EXPECT_TRUE(Ref<SceneObject>(o)) << "new references see it";
    EXPECT_TRUE(Callback::Of<&Ticker::Tick>(ticker)());

    // The copy is as empty as childRef. Renew points it at the current life of the same component,
    // which works only while that component has not been destroyed.
    Ref<Recorder> renewed = childRef;
    renewed.Renew();
    EXPECT_EQ(renewed.Get(), &r) << "a part of the object follows another into its new life";
    scene.Destroy(o);
    renewed.Renew();
    EXPECT_FALSE(renewed) << "a destroyed object stays gone";
}

// Destroys its own object from inside its update.
class SelfDestroyer : public Component {
public:
    void OnUpdate() override {
        GetScene().Destroy(Owner());
        ++updates; // still safe: memory lives until the frame ends
    }
    int updates = 0;
};

TEST_F(SceneTest, ObjectCanDestroyItselfFromItsOwnHook) {
    auto& c = scene.CreateObject("x").AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(c);
    engine.Frame(0.1f);
    EXPECT_FALSE(ref);
    // There is nothing to compare here: the frame runs after the memory was reclaimed and must get
    // through without calling the destroyed component.
    engine.Frame(0.1f);
}

// Creates a component from its start: that one must start in the same pass.
class Spawner : public Component {
public:
    Spawner(Log& log) : log_(log) {}
    // This runs outside a build, so the new component logs create and enable at once and then
    // joins the start pass already under way.
    void OnStart() override { GetScene().CreateObject("spawned").AddComponent<Recorder>(log_, "s"); }

private:
    Log& log_;
};

TEST_F(SceneTest, ComponentsMadeDuringStartsStartBeforeTheFirstUpdate) {
    scene.CreateObject("spawner").AddComponent<Spawner>(log);
    engine.Frame(0.1f);
    EXPECT_EQ(log, (Log{"s.create", "s.enable", "s.start", "s.fixed", "s.update", "s.late"}));
}

TEST_F(SceneTest, TransformWorldAndLocalAgree) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(Quat::Euler({0, 90, 0}));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // The child's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about y to (2, 0,
    // 0) and moved by the parent's position to (12, 0, 0).
    Vec3 w = child.GetTransform().Position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    child.GetTransform().SetPosition({10, 5, 0});
    // Going back from world (10, 5, 0), taking off the parent's position leaves (0, 5, 0), the
    // turn about y does not change it, and dividing by the scale of 2 gives a local y of 2.5.
    Vec3 l = child.GetTransform().LocalPosition();
    EXPECT_NEAR(l.y, 2.5f, 1e-4);
    // Re-parenting keeps the world placement unless asked otherwise.
    child.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(child.GetTransform().Position().y, 5, 1e-4);
    // The parent's scale of 2 has to move into the child's own scale of 1, or the child would
    // shrink when it is detached.
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 2, 1e-4);
}

TEST_F(SceneTest, ComponentLookup) {
    SceneObject& root = scene.CreateObject("root");
    SceneObject& child = scene.CreateObject("child", &root);
    auto& r = child.AddComponent<Recorder>(log, "r");
    // GetComponent looks at the object itself and not at its children.
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &r);
    EXPECT_EQ(scene.FindComponent<Recorder>(), &r);
    EXPECT_EQ(root.GetTransform().Find("child"), &child.GetTransform());
    child.SetActive(false);
    // The search through children leaves out inactive objects unless its argument is true, as the
    // next line shows.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &r);
}

struct TriggerProbe : Component {
    std::vector<std::string> seen;
    void OnTriggerEnter(SceneObject& other) override { seen.push_back("enter " + other.Name()); }
    void OnTriggerExit(SceneObject& other) override { seen.push_back("exit " + other.Name()); }
};

TEST_F(SceneTest, TriggerNoticesReachOnlyLiveComponents) {
    SceneObject& zone = scene.CreateObject("zone");
    SceneObject& coin = scene.CreateObject("coin");
    auto& probe = zone.AddComponent<TriggerProbe>();
    // True sends an enter notice and false an exit notice.
    scene.SendTrigger(zone, coin, true);
    probe.SetEnabled(false);
    // A notice for a disabled component is dropped, not kept for later. The single exit in the
    // expected list therefore comes from the call made after it is enabled again.
    scene.SendTrigger(zone, coin, false);
    probe.SetEnabled(true);
    scene.SendTrigger(zone, coin, false);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"enter coin", "exit coin"}));
}

TEST_F(SceneTest, SceneChangeKeepsOnlyObjectsMarkedToStay) {
    // A scene is registered as a function that fills it, and its index follows the order of the
    // AddScene calls, starting at 0.
    engine.AddScene([](Scene& s) { s.CreateObject("first"); });
    engine.AddScene([](Scene& s) { s.CreateObject("second"); });
    // Takes effect before it returns, so the next line can find the new object. LoadScene further
    // down only asks for the change.
    engine.LoadSceneNow(0);
    scene.Find("first")->SetKeepAcrossLoads(true);
    scene.CreateObject("temporary");
    engine.LoadScene(1);
    EXPECT_NE(scene.Find("temporary"), nullptr) << "the change happens at the end of the frame";
    engine.Frame(0.1f);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_NE(scene.Find("first"), nullptr);
    EXPECT_NE(scene.Find("second"), nullptr);
    EXPECT_EQ(scene.Find("temporary"), nullptr);
}

} // namespace
} // namespace orbisk
