/*
 * Emit adds particles to a pool of limited size, and OnUpdate then ages, moves and recolours them
 * until their lifetime ends and they leave it. Starting velocity and lifetime are drawn once at
 * birth, but gravity, sizes and colours are read from settings every frame, so changing those also
 * alters particles already in flight.
 */
#include "platform/render/ParticleBurst.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbisk {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// A random unit vector within `halfAngle` radians of the unit vector `axis`.
Vec3 RandomInCone(Random& random, Vec3 axis, float halfAngle) {
    const float cosMax = std::cos(std::clamp(halfAngle, 0.0f, std::numbers::pi_v<float>));
    // Drawing the cosine evenly, not the angle, keeps directions from bunching around the axis; at
    // 180 degrees it spans -1 to 1, the whole sphere.
    const float cosTheta = random.Range(cosMax, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Any two vectors perpendicular to the axis will do.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 u = Normalized(Cross(axis, helper));
    const Vec3 v = Cross(axis, u);
    return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

} // namespace

ParticleBurst::ParticleBurst(int capacity) : capacity_(std::max(capacity, 0)) {
    live_.reserve(static_cast<std::size_t>(capacity_));
}

void ParticleBurst::Emit(int count) {
    Random& random = GetEngine().GetRandom();
    const Vec3 origin = GetTransform().Position();
    const Vec3 axis = Length(settings.direction) > 0 ? Normalized(settings.direction) : Vec3{0, 1, 0};
    for (int i = 0; i < count && static_cast<int>(live_.size()) < capacity_; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = RandomInCone(random, axis, settings.spreadDegrees * kDegToRad) *
                     random.Range(settings.speedMin, settings.speedMax);
        p.lifetime = std::max(random.Range(settings.lifetimeMin, settings.lifetimeMax), 1e-3f);
        p.size = settings.sizeStart;
        p.color = settings.colorStart;
        live_.push_back(p);
    }
}

void ParticleBurst::OnUpdate() {
    const float dt = GetEngine().GetClock().DeltaTime();
    for (std::size_t i = 0; i < live_.size();) {
        Particle& p = live_[i];
        p.age += dt;
        // Checked before the fade is computed, so t below stays under 1.
        if (p.age >= p.lifetime) {
            // Order does not matter for additive-looking sparks: swap out the dead one.
            p = live_.back();
            live_.pop_back();
            // The index stays put because this slot now holds the former last particle, which has
            // not been aged this frame.
            continue;
        }
        p.velocity.y -= settings.gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        // With sizes 0.25 and 0.05, a particle halfway through its life (t = 0.5) measures 0.15.
        p.size = settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
        p.color = Lerp(settings.colorStart, settings.colorEnd, t);
        ++i;
    }
}

} // namespace orbisk
