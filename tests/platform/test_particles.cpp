/*
 * Follows one burst from emission to death in a single test. Two emissions fill a pool of 20,
 * stepped engine frames then move, fade and expire the particles, and a last emission must reuse
 * the same storage.
 */
#include "platform/engine/Engine.h"
#include "platform/render/ParticleBurst.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orbisk {
namespace {

TEST(ParticleBurst, ParticlesFlyFallFadeAndDieWithinThePool) {
    Engine engine(7);
    SceneObject& o = engine.GetScene().CreateObject("burst");
    o.GetTransform().SetPosition({1, 2, 3});
    ParticleBurst& burst = o.AddComponent<ParticleBurst>(20);
    burst.settings.count = 12;
    burst.settings.spreadDegrees = 30;
    burst.settings.lifetimeMin = burst.settings.lifetimeMax = 0.5f;
    burst.Emit();
    burst.Emit(); // only 8 more fit
    ASSERT_EQ(burst.Particles().size(), 20u);
    const void* pool = burst.Particles().data();
    for (const auto& p : burst.Particles()) {
        EXPECT_EQ(p.position, (Vec3{1, 2, 3}));
        const float speed = Length(p.velocity);
        EXPECT_GE(speed, burst.settings.speedMin - 1e-4f);
        EXPECT_LE(speed, burst.settings.speedMax + 1e-4f);
        // The cone opens around +Y, so y over speed is the cosine of the tilt: within 30 degrees
        // it stays at or above about 0.866.
        EXPECT_GE(p.velocity.y / speed, std::cos(30.0f * 3.14159265f / 180) - 1e-4f) << "inside the cone";
    }
    const float startSpeedY = burst.Particles()[0].velocity.y;
    for (int i = 0; i < 15; ++i) engine.Frame(1.0f / 60);
    ASSERT_EQ(burst.Particles().size(), 20u);
    EXPECT_NEAR(burst.Particles()[0].velocity.y, startSpeedY - 9.81f * 0.25f, 1e-3f);
    EXPECT_NEAR(burst.Particles()[0].color.a, 0.5f, 0.02f) << "half-way through its life, half faded";
    // With the earlier 15 frames this makes 35/60, about 0.58 s, past the fixed 0.5 s lifetime.
    for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60);
    EXPECT_FALSE(burst.IsPlaying());
    burst.Emit();
    EXPECT_EQ(burst.Particles().data(), pool) << "emitting again reuses the pool";
}

} // namespace
} // namespace orbisk
