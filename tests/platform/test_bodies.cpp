// The rigid-body solver and trigger volumes: boxes that land, ride, pile up
// and are carried, and the enter and leave notices of trigger volumes.

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbisk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes down every notice its object receives, as "enter other" / "exit other".
class NoticeLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(SceneObject& other) override {
        log->push_back(Owner().Name() + " enter " + other.Name());
    }
    void OnTriggerExit(SceneObject& other) override {
        log->push_back(Owner().Name() + " exit " + other.Name());
    }
};

class BodiesTest : public ::testing::Test {
protected:
    Scene& scene() { return engine.GetScene(); }
    BoxCollider& Solid(const char* name, Vec3 at, Vec3 size) {
        SceneObject& o = scene().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        return c;
    }
    BoxCollider& Volume(const char* name, Vec3 at, Vec3 size) {
        BoxCollider& c = Solid(name, at, size);
        c.isTrigger = true;
        c.Owner().AddComponent<NoticeLog>().log = &log;
        return c;
    }
    RigidBody& Box(const char* name, Vec3 at, Vec3 size = {0.5f, 0.5f, 0.5f}, SceneObject* parent = nullptr) {
        SceneObject& o = scene().CreateObject(name, parent);
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>().size = size;
        o.AddComponent<NoticeLog>().log = &log;
        return o.AddComponent<RigidBody>();
    }
    void Run(float seconds, float frame = kFrame) {
        for (float t = 0; t < seconds; t += frame) engine.Frame(frame);
    }
    static float Y(const RigidBody& b) { return b.GetTransform().Position().y; }
    static float X(const RigidBody& b) { return b.GetTransform().Position().x; }

    Engine engine;
    std::vector<std::string> log;
};

TEST_F(BodiesTest, ABoxLandsOnABeltAndRidesIt) {
    struct Case {
        const char* what;
        float drop;      // height of the box's bottom above the belt's top
        float fixedStep; // seconds per physics step
        float frame;     // seconds per frame
        float thickness; // of the belt
    };
    const Case cases[] = {
        {"a short drop at 50 steps a second", 1.0f, 0.02f, kFrame, 0.2f},
        {"stays on at 1/30 s steps", 1.0f, 1.0f / 30.0f, 1.0f / 30.0f, 0.2f},
        {"a 10-unit drop does not tunnel through a thin belt", 10.0f, 1.0f / 30.0f, 1.0f / 30.0f, 0.05f},
    };
    for (const Case& c : cases) {
        Engine e;
        e.GetClock().SetFixedDeltaTime(c.fixedStep);
        Scene& s = e.GetScene();
        SceneObject& belt = s.CreateObject("belt");
        belt.GetTransform().SetPosition({0, -c.thickness / 2, 0});
        belt.AddComponent<BoxCollider>().size = {40, c.thickness, 2};
        SceneObject& crate = s.CreateObject("crate");
        crate.GetTransform().SetPosition({0, c.drop + 0.25f, 0});
        crate.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        auto& body = crate.AddComponent<RigidBody>();
        const float seconds = 4.0f;
        for (float t = 0; t < seconds; t += c.frame) {
            // As a belt does: the push along it every frame, gravity left to the solver.
            body.velocity.x = 2.5f;
            e.Frame(c.frame);
        }
        EXPECT_NEAR(crate.GetTransform().Position().y, 0.25f, 1e-3) << c.what;
        EXPECT_TRUE(body.Grounded()) << c.what;
        // Friction takes a little of each frame's push; most of it carries the crate along.
        EXPECT_GT(crate.GetTransform().Position().x, 0.5f * 2.5f * (seconds - 1.5f)) << c.what;
    }
}

TEST_F(BodiesTest, BoxesPileUpAndAKinematicCartCarriesWhatItHolds) {
    // A cart with a floor; two crates dropped into it one over the other, the lower one parented to it.
    SceneObject& cart = scene().CreateObject("cart");
    SceneObject& floor = scene().CreateObject("floor", &cart);
    floor.GetTransform().SetLocalPosition({0, -0.1f, 0});
    floor.AddComponent<BoxCollider>().size = {2, 0.2f, 2};
    floor.AddComponent<RigidBody>().isKinematic = true;
    RigidBody& low = Box("low", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, &cart);
    RigidBody& high = Box("high", {0.1f, 2, 0});
    Run(2.0f);
    EXPECT_NEAR(Y(low), 0.25f, 1e-3);
    EXPECT_NEAR(Y(high), 0.75f, 1e-3); // resting on the lower crate
    engine.GetTweens().Move(cart, {3, 0, 0}, 3.0f).SetEase(Ease::Linear);
    Run(4.0f);
    EXPECT_NEAR(X(low), 3.0f, 1e-3);
    EXPECT_NEAR(Y(low), 0.25f, 1e-3);
    // The upper crate is not parented: friction on the crate below drags it along, a little behind.
    EXPECT_NEAR(X(high), 3.1f, 0.15f);
    EXPECT_NEAR(Y(high), 0.75f, 1e-3);
}

TEST_F(BodiesTest, TriggerVolumesSendOneEnterAndOneLeaveToBothObjects) {
    Solid("ground", {0, -5.1f, 0}, {10, 0.2f, 10});
    Volume("volume", {0, 0, 0}, {2, 2, 2});
    Box("crate", {0, 3, 0}); // falls through the volume onto the ground
    Run(3.0f);
    const std::vector<std::string> expected = {"volume enter crate", "crate enter volume",
                                               "volume exit crate", "crate exit volume"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(scene().Physics().TriggerPairCount(), 0u);
}

TEST_F(BodiesTest, ABoxDestroyedInsideAVolumeGetsNoLeaveNotice) {
    Solid("ground", {0, -0.1f, 0}, {10, 0.2f, 10});
    Volume("volume", {0, 0.5f, 0}, {2, 1, 2});
    RigidBody& first = Box("first", {-0.5f, 0.3f, 0});
    RigidBody& second = Box("second", {0.5f, 0.3f, 0});
    Run(0.5f);
    EXPECT_EQ(scene().Physics().TriggerPairCount(), 2u);
    log.clear();
    scene().Destroy(first.Owner());
    second.Owner().SetActive(false); // put away as a pool does: the same as destroyed for the volume
    Run(0.5f);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(scene().Physics().TriggerPairCount(), 0u);
    second.Owner().SetActive(true); // taken out again, still inside: a fresh enter
    Run(0.1f);
    const std::vector<std::string> expected = {"volume enter second", "second enter volume"};
    EXPECT_EQ(log, expected);
}

TEST_F(BodiesTest, RunsRepeatExactly) {
    auto run = [] {
        Engine e;
        Scene& s = e.GetScene();
        SceneObject& ground = s.CreateObject("ground");
        ground.AddComponent<BoxCollider>().size = {6, 0.2f, 6};
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 12; ++i) {
            SceneObject& o = s.CreateObject("crate");
            o.GetTransform().SetPosition({0.13f * static_cast<float>(i % 4),
                                          1.0f + 0.6f * static_cast<float>(i),
                                          0.07f * static_cast<float>(i % 3)});
            o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
            bodies.push_back(&o.AddComponent<RigidBody>());
        }
        std::vector<float> out;
        for (int f = 0; f < 300; ++f) {
            for (RigidBody* b : bodies) b->velocity.x = 0.8f;
            e.Frame(kFrame);
        }
        for (RigidBody* b : bodies) {
            const Vec3 p = b->GetTransform().Position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace orbisk
