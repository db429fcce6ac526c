/*
 * Casts rays at box colliders in the scene of an engine that the fixture builds anew for each
 * test. The tests check which collider is hit and at what distance, and how layer masks, enabled
 * and active state, rotation, scale and size change the answer.
 */
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace orbisk {
namespace {

class PhysicsTest : public ::testing::Test {
protected:
    BoxCollider& Box(const char* name, Vec3 at, int layer, Vec3 size = Vec3::One()) {
        SceneObject& o = engine.GetScene().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& c = o.AddComponent<BoxCollider>();
        c.layer = layer;
        c.size = size;
        return c;
    }
    Engine engine;
    // Must stay declared after engine: members are initialised in order, and this reference is
    // taken from the engine's scene.
    PhysicsWorld& physics = engine.GetScene().Physics();
};

TEST_F(PhysicsTest, NearestHitOnTheMaskWithinTheDistance) {
    BoxCollider& nearSlot = Box("near", {0, 0, 5}, 1);
    // Not the expected answer of any case; it lies behind "near" on the same layer, so a cast that
    // returned a farther hit would fail.
    BoxCollider& farSlot = Box("far", {0, 0, 10}, 1);
    BoxCollider& button = Box("button", {0, 0, 3}, 2);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    struct Case {
        const char* what;
        float maxDistance;
        std::uint32_t mask;
        BoxCollider* expected;
        float distance;
    };
    // Masks hold one bit per layer, 1u << layer. Distances run to the front face: a unit box
    // centred at z = 5 is met at 4.5, and a maximum of exactly 4.5 still counts.
    const Case cases[] = {
        {"everything: the closest", 100, kAllLayers, &button, 2.5f},
        {"slots only: the button is ignored", 100, 1u << 1, &nearSlot, 4.5f},
        {"too short to reach", 4.0f, 1u << 1, nullptr, 0},
        {"exactly long enough", 4.5f, 1u << 1, &nearSlot, 4.5f},
        {"a layer nothing is on", 100, 1u << 5, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto hit = physics.Raycast(ray, c.maxDistance, c.mask);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr) << c.what;
        if (!hit) continue;
        EXPECT_EQ(hit->collider, c.expected) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4) << c.what;
    }
    (void)farSlot;
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersAreNotHit) {
    BoxCollider& a = Box("a", {0, 0, 5}, 0);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    a.SetEnabled(false);
    EXPECT_FALSE(physics.Raycast(ray, 100));
    a.SetEnabled(true);
    a.Owner().SetActive(false);
    EXPECT_FALSE(physics.Raycast(ray, 100));
    a.Owner().SetActive(true);
    EXPECT_TRUE(physics.Raycast(ray, 100));
    engine.GetScene().Destroy(a.Owner());
    EXPECT_FALSE(physics.Raycast(ray, 100));
    // The collider leaves the physics world as soon as its object is destroyed, with no frame run
    // in between.
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(PhysicsTest, BoxesTurnAndScaleWithTheirObject) {
    // A long thin box turned 90 degrees about Y lies across the ray's path at x = 2.
    BoxCollider& bar = Box("bar", {2, 0, 0}, 0, {4, 1, 0.2f});
    bar.Owner().GetTransform().SetRotation(Quat::Euler({0, 90, 0}));
    const Ray sideways{{-5, 0, 0}, {1, 0, 0}};
    auto hit = physics.Raycast(sideways, 100);
    ASSERT_TRUE(hit);
    // After the turn the 0.2 thickness lies along x, so the near face is at 2 - 0.1 = 1.9, which
    // is 6.9 from -5. Halving local z moves it to 1.95.
    EXPECT_NEAR(hit->distance, 6.9f, 1e-3);
    bar.Owner().GetTransform().SetLocalScale({1, 1, 0.5f}); // half as thick along the ray
    hit = physics.Raycast(sideways, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.95f, 1e-3);
    // Runs beside the first ray at z = 0.5, inside the bar's reach of 2 to either side but outside
    // the 0.25 left after the size change.
    const Ray past{{-5, 0, 0.5f}, {1, 0, 0}};
    EXPECT_TRUE(physics.Raycast(past, 100));
    bar.SetSize({0.5f, 1, 0.2f}); // shrunk at run time: now only 0.5 long across the rays
    EXPECT_TRUE(physics.Raycast(sideways, 100));
    EXPECT_FALSE(physics.Raycast(past, 100));
}

// The box spans -2 to 2 around the ray's origin, and its far face at z = 2 is not reported either,
// so the hit is the box behind it.
TEST_F(PhysicsTest, ARayStartingInsideABoxDoesNotHitIt) {
    Box("around", {0, 0, 0}, 0, {4, 4, 4});
    BoxCollider& beyond = Box("beyond", {0, 0, 6}, 0);
    auto hit = physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &beyond);
}

} // namespace
} // namespace orbisk
