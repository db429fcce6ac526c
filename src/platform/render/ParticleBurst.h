#pragma once
// A short burst of particles: the sparks of a merge, coins from a payout.
//
// Each Emit throws particles from the object's position into a cone, lets
// gravity pull them and fades them out over their lifetime. Particles live
// in a fixed pool sized when the burst is made, so bursts during play never
// allocate; a burst that runs out of room drops the extra particles, which
// nobody notices in a shower of thirty.

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <span>
#include <vector>

namespace orbisk {

/// A pool of camera-facing particles with velocity, gravity, fade and lifetime.
class ParticleBurst : public Component {
public:
    /// How the particles of one Emit start and age.
    struct Settings {
        /// Particles per Emit().
        int count = 16;
        /// Direction of the cone's axis, in world space.
        Vec3 direction{0, 1, 0};
        /// Half-angle of the cone in degrees (180: every direction).
        float spreadDegrees = 45;
        float speedMin = 2, speedMax = 4;
        /// Downward acceleration, world units per second squared.
        float gravity = 9.81f;
        float lifetimeMin = 0.5f, lifetimeMax = 0.8f;
        /// Diameter at birth and at death, world units.
        float sizeStart = 0.25f, sizeEnd = 0.05f;
        /// Colour at birth and at death (alpha fades along).
        Color colorStart = Color::White();
        Color colorEnd{1, 1, 1, 0};
    };

    /// One live particle.
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        /// Current diameter and colour, updated each frame.
        float size = 0;
        Color color;
    };

    Settings settings;
    /// Render layer (0..31): which cameras draw it.
    int layer = 0;
    /// Hidden bursts keep simulating but are not drawn.
    bool visible = true;

    /// A burst whose pool holds at most `capacity` live particles.
    explicit ParticleBurst(int capacity = 64);

    /// Throws settings.count particles from the object's position.
    void Emit() { Emit(settings.count); }
    /// Throws `count` particles from the object's position (as many as fit the pool).
    void Emit(int count);
    /// Drops every live particle.
    void Clear() { live_.clear(); }

    /// The live particles.
    std::span<const Particle> Particles() const { return live_; }
    /// True while any particle is alive.
    bool IsPlaying() const { return !live_.empty(); }
    /// Size of the pool.
    int Capacity() const { return capacity_; }

    void OnUpdate() override;

private:
    std::vector<Particle> live_;
    int capacity_;
};

} // namespace orbisk
