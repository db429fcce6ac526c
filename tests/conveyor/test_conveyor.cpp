// The production line beside the board: belts that speed up on taps and slow
// down again, the spawner's count and template choice, the depot cycle, and
// what keeps the line from standing still for good.

#include "../board/BoardFixture.h"

#include "conveyor/Conveyor.h"
#include "conveyor/ConveyorManager.h"
#include "conveyor/ConveyorObject.h"
#include "conveyor/ConveyorObjectSpawer.h"
#include "conveyor/ConveyorObjectSpawnList.h"
#include "conveyor/ObjectDepot.h"
#include "conveyor/ObjectDepotManager.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ObjectPool.h"

#include <gtest/gtest.h>

namespace orbisk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A belt from (0, 0, 0) to (10, 0, 0) whose material rests at pan (x, x).
struct Belt {
    explicit Belt(float restingPan) {
        Scene& scene = engine.GetScene();
        const BuildScope build(scene); // as a level is built: every field set before the hooks run
        SceneObject& o = scene.CreateObject("belt");
        SceneObject& a = scene.CreateObject("start", &o);
        SceneObject& b = scene.CreateObject("end", &o);
        b.GetTransform().SetPosition({10, 0, 0});
        auto& surface = o.AddComponent<MeshRenderer>();
        surface.material.SetVector(Conveyor::kSpeedProperty, {restingPan, restingPan, 0, 0});
        belt = &o.AddComponent<Conveyor>();
        belt->startPos = &a;
        belt->targetPos = &b;
        belt->meshRenderer = &surface;
        renderer = &surface;
    }
    float WrittenPan() const { return renderer->material.GetVector(Conveyor::kSpeedProperty).x; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }

    Engine engine;
    Conveyor* belt = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST(Conveyor, TenQuickTapsStopAtThreeTimesTheSpeedAndFiveTimesThePan) {
    Belt b(10); // a resting pan below 12.5: the first tap already passes five times it
    b.Frames(1);
    const float expectedSpeed[] = {200, 250, 300, 350, 400, 450, 450, 450, 450, 450};
    for (int tap = 0; tap < 10; ++tap) {
        b.belt->IncreaseSpeed();
        EXPECT_FLOAT_EQ(b.belt->speed, expectedSpeed[tap]) << "tap " << tap + 1;
        EXPECT_FLOAT_EQ(b.WrittenPan(), 50) << "tap " << tap + 1;
        b.Frames(1);
    }
    EXPECT_FLOAT_EQ(b.belt->MaxSpeed(), 450);
    // 0.5 s after the last tap it slows 10 a call, a call a frame: back at rest 30 frames later.
    b.Frames(30);
    EXPECT_GT(b.belt->speed, 150);
    b.Frames(31);
    EXPECT_FLOAT_EQ(b.belt->speed, 150);
    EXPECT_FLOAT_EQ(b.WrittenPan(), 10);
}

TEST(Conveyor, RestReachedBeforeThePanLeavesTheLastPanWritten) {
    Belt b(100); // five times 100 takes 40 slow-down calls, three times the speed only 30
    b.Frames(1);
    for (int tap = 0; tap < 10; ++tap) b.belt->IncreaseSpeed();
    EXPECT_FLOAT_EQ(b.WrittenPan(), 500);
    b.Frames(31 + 29);
    EXPECT_FLOAT_EQ(b.belt->speed, 150);
    const float lastWritten = b.WrittenPan();
    EXPECT_GT(lastWritten, 100);
    b.Frames(30);
    EXPECT_FLOAT_EQ(b.belt->CurrentPanSpeed().x, 100); // the belt's own pan did come back...
    EXPECT_FLOAT_EQ(b.WrittenPan(), lastWritten);      // ...but a belt at rest leaves the material alone
    b.renderer->material.SetVector(Conveyor::kSpeedProperty, {7, 7, 0, 0});
    b.Frames(10);
    EXPECT_FLOAT_EQ(b.WrittenPan(), 7);
}

TEST(Conveyor, PushesItsObjectsWithTheFrameTimeInTheProductAndDropsStaleOnes) {
    Belt b(10);
    b.Frames(1);
    Scene& scene = b.engine.GetScene();
    SceneObject& crate = scene.CreateObject("crate");
    crate.AddComponent<BoxCollider>();
    auto& body = crate.AddComponent<RigidBody>();
    body.useGravity = false;
    auto& object = crate.AddComponent<ConveyorObject>();
    object.rb = &body;
    b.belt->OnTriggerEnter(crate);
    b.Frames(1);
    EXPECT_FLOAT_EQ(body.velocity.x, 2.5f); // 1/60 s x 150
    b.belt->IncreaseSpeed();
    b.Frames(1);
    EXPECT_FLOAT_EQ(body.velocity.x, 200.0f / 60.0f);
    // Destroyed inside the volume: no leave notice comes, the belt drops the entry itself.
    scene.Destroy(crate);
    b.Frames(1);
    EXPECT_TRUE(b.belt->ConveyorObjects().empty());
}

// The spawner with three templates, each a pool of plain objects.
struct Spawner {
    Spawner() {
        Scene& scene = engine.GetScene();
        SceneObject& o = scene.CreateObject("spawner");
        spawner = &o.AddComponent<ConveyorObjectSpawer>();
        spawner->spawnPoint = &scene.CreateObject("spawnPoint");
        spawner->conveyorObjectSpawnList = &list;
        spawner->placementPointUnlockLevel = &unlocked;
        for (int i = 0; i < 3; ++i) {
            auto& pool = scene.CreateObject("pool").AddComponent<ObjectPool>();
            pool.prefab = [i](Scene& s, SceneObject* parent) -> SceneObject& {
                return s.CreateObject("template " + std::to_string(i), parent);
            };
            pools.push_back(&pool);
            spawner->conveyorObjects.emplace_back(&pool);
        }
    }
    Engine engine;
    ConveyorObjectSpawnList list;
    Tavel::Cref::CrefINT unlocked;
    ConveyorObjectSpawer* spawner = nullptr;
    std::vector<ObjectPool*> pools;
};

TEST(ConveyorObjectSpawer, TheUnlockCountChoosesTheTemplate) {
    struct Case {
        std::vector<int> thresholds;
        std::size_t templates;
        int unlocked;
        int expected;
    };
    const Case cases[] = {
        {{0, 5, 12}, 3, 0, 0},  {{0, 5, 12}, 3, 7, 1},  {{0, 5, 12}, 3, 12, 2},
        {{0, 5, 12}, 3, 40, 2}, {{0, 5, 12}, 2, 12, 1}, // two templates cap the choice
        {{5, 0}, 3, 7, 1},                              // unsorted: the last entry met wins
        {{}, 3, 9, 0},                                  // an empty list selects template 0
    };
    for (const Case& c : cases) {
        Spawner s;
        s.list.CalculateList = c.thresholds;
        s.spawner->conveyorObjects.resize(c.templates);
        s.unlocked.SetValue(c.unlocked);
        EXPECT_EQ(s.spawner->GetConveyorObjectToSpawn(), c.expected)
            << c.unlocked << " unlocked, " << c.templates << " templates";
    }
}

TEST(ConveyorObjectSpawer, OneObjectPerSpawnRatePayoutsWhicheverLinesPaid) {
    // Two lines report to one spawner with a rate of 3: payouts 3, 6 and 9 each make one object.
    Spawner s;
    s.spawner->spawnRate = 3;
    testing::BoardFixture board({"1..", "2.."});
    // The board fixture runs its own engine; the spawner only counts, so it can live in another one.
    for (std::size_t l = 0; l < 2; ++l) board.GetLine(l).conveyorObjectSpawer = s.spawner;
    const std::size_t payer[] = {0, 1, 1, 0, 0, 1, 0, 1, 0, 1};
    const int made[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
    for (std::size_t i = 0; i < std::size(payer); ++i) {
        board.GetLine(payer[i]).TryGainMoney();
        EXPECT_EQ(s.spawner->ObjectsMade(), made[i]) << "payout " << i + 1;
    }
    EXPECT_EQ(s.pools[0]->LiveCount(), 3u);
    EXPECT_EQ(s.spawner->SpawnedCount(), 1);
}

TEST(ConveyorObjectSpawer, ARateOfZeroMakesNothing) {
    Spawner s;
    s.spawner->spawnRate = 0;
    for (int i = 0; i < 20; ++i) s.spawner->SpawnObject();
    EXPECT_EQ(s.spawner->ObjectsMade(), 0);
    EXPECT_EQ(s.spawner->SpawnedCount(), 20);
}

TEST(ConveyorObjectSpawer, NoObjectWhileTheLimitIsAboutAndAgainOnceOneGoes) {
    Spawner s;
    s.spawner->spawnRate = 1;
    s.spawner->maxLiveObjects = 2;
    SceneObject& already = s.pools[1]->Take({}); // the limit counts every template's objects
    for (int i = 0; i < 5; ++i) s.spawner->SpawnObject();
    EXPECT_EQ(s.spawner->ObjectsMade(), 1) << "the due objects past the limit are not made";
    EXPECT_EQ(s.spawner->SpawnedCount(), 0) << "but their payouts were counted";
    s.pools[1]->Give(already);
    s.spawner->SpawnObject();
    EXPECT_EQ(s.spawner->ObjectsMade(), 2);
}

// Counts the copies of a pool that woke.
struct Wakes : Component {
    explicit Wakes(int& count) : count_(count) {}
    void OnCreate() override { ++count_; }
    int& count_;
};

TEST(ObjectPool, FilledCopiesWaitUnwokenAndAreTakenBeforeAnyIsMade) {
    Engine engine;
    Scene& scene = engine.GetScene();
    int woken = 0;
    auto& pool = scene.CreateObject("pool").AddComponent<ObjectPool>();
    pool.prefab = [&woken](Scene& sc, SceneObject* parent) -> SceneObject& {
        SceneObject& o = sc.CreateObject("copy", parent);
        o.AddComponent<Wakes>(woken);
        return o;
    };
    pool.Fill(3);
    EXPECT_EQ(pool.WaitingCount(), 3u);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(woken, 0);
    const std::size_t objects = scene.ObjectCount();
    for (int i = 0; i < 3; ++i) pool.Take({});
    EXPECT_EQ(scene.ObjectCount(), objects) << "taken from the filled ones";
    EXPECT_EQ(woken, 3) << "each wakes when taken, as a new copy would";
    EXPECT_EQ(pool.LiveCount(), 3u);
    pool.Take({});
    EXPECT_EQ(scene.ObjectCount(), objects + 1) << "an empty pool makes one";
}

// A depot manager whose carts (a bare ObjectDepot with maxCount 2) come from a pool,
// and objects from another, put into carts by hand rather than by physics.
struct Depots {
    Depots() {
        Scene& scene = engine.GetScene();
        auto place = [&scene](const char* name, Vec3 at) -> SceneObject& {
            SceneObject& o = scene.CreateObject(name);
            o.GetTransform().SetPosition(at);
            return o;
        };
        manager = &scene.CreateObject("depots").AddComponent<ObjectDepotManager>();
        manager->start = &place("start", {0, 0, -10});
        manager->target = &place("target", {0, 0, 0});
        manager->exit = &place("exit", {10, 0, 0});
        carts = &scene.CreateObject("carts").AddComponent<ObjectPool>();
        carts->prefab = [](Scene& s, SceneObject* parent) -> SceneObject& {
            SceneObject& o = s.CreateObject("cart", parent);
            o.AddComponent<ObjectDepot>().maxCount = 2;
            return o;
        };
        objects = &scene.CreateObject("objects").AddComponent<ObjectPool>();
        objects->prefab = [](Scene& s, SceneObject* parent) -> SceneObject& {
            SceneObject& o = s.CreateObject("crate", parent);
            o.AddComponent<ConveyorObject>();
            return o;
        };
        manager->objectDepot = carts;
        hub = &scene.CreateObject("hub").AddComponent<ConveyorManager>();
        hub->objectDepotManager = manager;
        hub->Init();
    }
    ObjectDepot& Cart(std::size_t i) {
        std::vector<ObjectDepot*> all;
        engine.GetScene().FindComponents(all);
        std::erase_if(all, [](ObjectDepot* d) { return !d->IsActiveAndEnabled(); });
        return *all.at(i);
    }
    ConveyorObject& Crate() { return *objects->Take({0, 1, 0}).GetComponent<ConveyorObject>(); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
    }

    Engine engine;
    ObjectDepotManager* manager = nullptr;
    ConveyorManager* hub = nullptr;
    ObjectPool* carts = nullptr;
    ObjectPool* objects = nullptr;
};

TEST(ObjectDepot, AnObjectMetWhileDrivingInRidesAlongCountsOnArrivalAndGoesWithTheCart) {
    Depots d;
    ObjectDepot& first = d.Cart(0);
    EXPECT_EQ(first.GetState(), ObjectDepot::State::in);
    d.Run(1.0f);
    ConveyorObject& rider = d.Crate();
    first.Add(rider);
    EXPECT_EQ(first.CurrentCount(), 0) << "not counted while driving";
    EXPECT_TRUE(rider.GetTransform().IsChildOf(first.GetTransform()));
    d.Run(1.1f);
    EXPECT_EQ(first.GetState(), ObjectDepot::State::loading);
    EXPECT_EQ(first.CurrentCount(), 1) << "standing, the cart counts the room the rider takes";
    first.Add(d.Crate());
    EXPECT_EQ(first.GetState(), ObjectDepot::State::waiting);
    first.Add(d.Crate()); // loaded: ignored, and not taken along
    EXPECT_EQ(first.CurrentCount(), 2);
    d.Run(0.55f);
    // Out goes the full cart while the next one drives in.
    EXPECT_EQ(first.GetState(), ObjectDepot::State::out);
    EXPECT_EQ(d.carts->LiveCount(), 2u);
    EXPECT_EQ(d.Cart(1).GetState(), ObjectDepot::State::in);
    d.Run(2.1f);
    // The first cart is gone with its load, the rider among it; the ignored crate stays.
    EXPECT_EQ(d.carts->LiveCount(), 1u);
    EXPECT_EQ(d.objects->LiveCount(), 1u);
    EXPECT_FALSE(rider.IsActiveAndEnabled());
    EXPECT_EQ(d.Cart(0).GetState(), ObjectDepot::State::loading);
    EXPECT_EQ(d.Cart(0).CurrentCount(), 0); // a cart from the pool starts afresh
}

// A cart heaped with what fell in on its way in has no room left for anything to land in it:
// the riders are its load, up to a full one.
TEST(ObjectDepot, RidersCountWhenTheCartStands) {
    struct Case {
        int riders;
        int counted;
        ObjectDepot::State state;
    };
    const Case cases[] = {
        {0, 0, ObjectDepot::State::loading},
        {1, 1, ObjectDepot::State::loading},
        {2, 2, ObjectDepot::State::waiting},
        {3, 2, ObjectDepot::State::waiting}, // more than a load: full, and all go with it
    };
    for (const Case& c : cases) {
        Depots d;
        ObjectDepot& cart = d.Cart(0);
        d.Run(1.0f);
        for (int i = 0; i < c.riders; ++i) cart.Add(d.Crate());
        d.Run(1.1f);
        EXPECT_EQ(cart.CurrentCount(), c.counted) << c.riders << " riders";
        EXPECT_EQ(cart.GetState(), c.state) << c.riders << " riders";
        d.Run(2.6f);
        if (c.state == ObjectDepot::State::waiting) {
            EXPECT_EQ(d.objects->LiveCount(), 0u) << c.riders << " riders: the load went with the cart";
        }
    }
}

// A loading cart waits for its load as long as objects may still come. Once the line holds all
// the objects it may, nothing new is made until some go: if none has reached the cart for a
// while, none will (they are heaped in a way that lets nothing more in, or stuck behind such a
// heap), and a cart that kept waiting would hold the line still for good. It leaves with what it
// has. An empty cart has nothing to take away and waits on.
TEST(ObjectDepot, LeavesWithWhatItHasWhenTheFullLineBringsNothingMore) {
    struct Case {
        const char* name;
        bool lineFull;
        int counted;
        float waited; // seconds after the last object counted
        ObjectDepot::State state;
    };
    const Case cases[] = {
        {"a full line, nothing for a while", true, 1, 4.2f, ObjectDepot::State::waiting},
        {"a full line, an object a moment ago", true, 1, 3.5f, ObjectDepot::State::loading},
        {"a quiet line: more will come", false, 1, 12.0f, ObjectDepot::State::loading},
        {"a full line and an empty cart", true, 0, 12.0f, ObjectDepot::State::loading},
    };
    for (const Case& c : cases) {
        Depots d;
        ConveyorObjectSpawer& spawner =
            d.engine.GetScene().CreateObject("spawner").AddComponent<ConveyorObjectSpawer>();
        spawner.conveyorObjects.emplace_back(d.objects);
        spawner.maxLiveObjects = 3;
        d.manager->spawner = &spawner;
        ObjectDepot& cart = d.Cart(0);
        d.Run(2.1f);
        ASSERT_EQ(cart.GetState(), ObjectDepot::State::loading) << c.name;
        for (int i = 0; i < c.counted; ++i) cart.Add(d.Crate());
        // The rest of the line's objects, out of the cart's reach.
        while (c.lineFull && !spawner.AtLimit()) d.Crate();
        d.Run(c.waited);
        EXPECT_EQ(cart.CurrentCount(), c.counted) << c.name;
        EXPECT_EQ(cart.GetState(), c.state) << c.name;
    }
}

// An object that comes to rest where nothing carries it on (a rail, the lip of a cart, a heap)
// would stay for good, holding one of the line's live objects from the spawner: after a long
// while without moving it goes. One that moves, however slowly, stays, and so does one in a
// cart, which takes its load away itself.
TEST(ConveyorObject, AnObjectStuckOutsideACartGoesAfterALongWhile) {
    struct Case {
        const char* name;
        float stepEverySecond; // how far it is moved once a second
        bool inCart;
        float seconds;
        bool gone;
    };
    const Case cases[] = {
        {"still, for a while", 0, false, 14.0f, false},
        {"still, for long", 0, false, 15.5f, true},
        {"creeping along", 0.1f, false, 40.0f, false},
        {"still in a cart", 0, true, 40.0f, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        Scene& scene = engine.GetScene();
        auto& pool = scene.CreateObject("objects").AddComponent<ObjectPool>();
        pool.prefab = [](Scene& sc, SceneObject* parent) -> SceneObject& {
            SceneObject& o = sc.CreateObject("crate", parent);
            o.AddComponent<ConveyorObject>();
            return o;
        };
        SceneObject& crate = pool.Take({0, 1, 0});
        if (c.inCart) {
            SceneObject& cart = scene.CreateObject("cart");
            cart.AddComponent<ObjectDepot>();
            crate.GetTransform().SetParent(&cart.GetTransform(), true);
        }
        float untilStep = 1;
        for (float t = 0; t < c.seconds; t += kFrame) {
            engine.Frame(kFrame);
            untilStep -= kFrame;
            if (untilStep > 0) continue;
            untilStep += 1;
            Transform& at = crate.GetTransform();
            at.SetPosition(at.Position() + Vec3{c.stepEverySecond, 0, 0});
        }
        EXPECT_EQ(pool.LiveCount(), c.gone ? 0u : 1u) << c.name;
    }
}

} // namespace
} // namespace orbisk
