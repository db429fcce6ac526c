/*
 * Carries one coin through an optional fall and then a straight flight. Build sets the kick and
 * the fall time; OnUpdate counts that time down, and once it has run out drives animTimer past 1
 * and destroys the owner.
 */
#include "effects/CoinFX.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Tavel::GenericSystems {

void CoinFX::Build(orbisk::Vec3 pos, orbisk::Vec3 target, std::int32_t addAmount, bool spread,
                   bool useGravity) {
    AddAmount = addAmount;
    targetPos = target;
    startpos = pos;
    orbisk::Random& random = GetEngine().GetRandom();
    const float r = spread ? 2.0f : 1.0f;
    const float a = random.Range(-r, r);
    const float b = random.Range(-r, r);
    Vel = orbisk::Vec2{a, b} * 2.0f;
    GetTransform().SetLocalPosition(pos);
    delay = random.Range(kMinFall, kMaxFall);
    if (useGravity) return;
    // With no delay left, the first update already starts the flight.
    delay = 0;
    Vel = {0, 0};
}

void CoinFX::OnUpdate() {
    const float dt = GetEngine().GetClock().DeltaTime();
    orbisk::Transform& t = GetTransform();
    delay -= dt;
    if (delay > 0) {
        // The fall moves by the velocity every frame, whatever the frame's length.
        Vel.y -= kGravity * dt;
        t.SetLocalPosition(t.LocalPosition() + orbisk::Vec3{Vel.x, Vel.y, 0});
        return;
    }
    // The start is taken once, where the fall ended. Without the flag it would move along with the
    // coin each frame and bend the flight's timing.
    if (!startPosSet) {
        startpos = t.LocalPosition();
        startPosSet = true;
    }
    animTimer += kFlightRate * dt;
    const float along = std::clamp(animTimer, 0.0f, 1.0f);
    t.SetLocalPosition(startpos + (targetPos - startpos) * along);
    if (animTimer > kShrinkFrom) {
        // The scale drops linearly from 1 to 0.35 over the last stretch: at progress 0.925 half
        // the shrink is done, giving 0.675. The min holds it at 0.35 when the final frame
        // overshoots 1.
        const float s = 1.0f - kShrinkBy * std::min((animTimer - kShrinkFrom) / (1.0f - kShrinkFrom), 1.0f);
        t.SetLocalScale({s, s, s});
    }
    if (animTimer > 1.0f) GetScene().Destroy(Owner());
}

} // namespace Tavel::GenericSystems
