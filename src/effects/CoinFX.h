#pragma once
// One coin of a coin burst: it may first fall for a moment with a sideways
// kick, then flies straight to its target in half a second and shrinks as
// it arrives, and is gone. Positions are in the coin layer's units (the
// local position of the coin under its spawner), the same units as the
// target's.

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace Tavel::GenericSystems {

/// A coin flying into a UI target.
class CoinFX : public orbisk::Component {
public:
    /// Pull on the falling coin, per second (velocity is in units per frame).
    static constexpr float kGravity = 5.5f;
    /// The flight's progress per second: it lasts 1 / kFlightRate seconds.
    static constexpr float kFlightRate = 2.0f;
    /// Flight progress at which the coin starts to shrink, and its size at the end.
    static constexpr float kShrinkFrom = 0.85f;
    static constexpr float kShrinkBy = 0.65f;
    /// Range of the fall's length, in seconds.
    static constexpr float kMinFall = 0.25f;
    static constexpr float kMaxFall = 0.75f;

    /// Units of the burst's amount that this coin stands for.
    std::int32_t AddAmount = 0;
    orbisk::Vec3 targetPos;
    orbisk::Vec3 startpos;
    /// Fall velocity, in units per frame.
    orbisk::Vec2 Vel;
    float animTimer = 0;
    float delay = 0;
    bool startPosSet = false;

    /// Starts the coin at `pos` toward `target`; `spread` doubles the kick, `useGravity` adds the fall.
    void Build(orbisk::Vec3 pos, orbisk::Vec3 target, std::int32_t addAmount, bool spread, bool useGravity);

    void OnUpdate() override;
};

} // namespace Tavel::GenericSystems
