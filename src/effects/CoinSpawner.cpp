/*
 * Splits an amount into coins that fly to a UI target. SpawnCoins brings the position into layer
 * units, shares the amount out, and has MakeCoin instantiate the template under this object for
 * each share. CoinFX then moves and destroys each coin by itself, so nothing here tracks them;
 * LiveCoins counts the children that carry a CoinFX.
 */
#include "effects/CoinSpawner.h"

#include "effects/CoinFX.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiCanvas.h"

namespace Tavel::GenericSystems {

void CoinSpawner::OnStart() {
    std::vector<orbisk::Camera*> cameras;
    GetScene().FindComponents(cameras);
    for (orbisk::Camera* c : cameras)
        if (c->isMain) {
            cam = c;
            break;
        }
}

void CoinSpawner::OnDestroy() {
    // Cleared only if it still points here, so destroying this spawner does not drop another one
    // that has registered since.
    if (instance.Get() == this) instance = nullptr;
}

orbisk::Vec3 CoinSpawner::ToLayer(orbisk::Vec3 world) {
    orbisk::Camera* camera = worldCamera.Get();
    // Without a camera the position comes back unconverted, still in world units.
    if (!camera) return world;
    const orbisk::Vec3 screen = camera->WorldToScreenPoint(world);
    if (!canvas_)
        for (orbisk::Transform* t = &GetTransform(); t; t = t->Parent())
            if (auto* c = t->Object().GetComponent<orbisk::UiCanvas>()) {
                canvas_ = c;
                break;
            }
    orbisk::UiCanvas* canvas = canvas_.Get();
    if (!canvas) return {screen.x, screen.y, 0};
    const orbisk::Vec2 p = canvas->ScreenToCanvas({screen.x, screen.y});
    return {p.x, p.y, 0};
}

void CoinSpawner::SpawnCoins(orbisk::Vec3 pos, std::int32_t count, std::int32_t _overwriteCount,
                             bool UseWorldPos, bool useGravity) {
    if (UseWorldPos) pos = ToLayer(pos);
    // An override of -1 means one coin per unit; other values set the number of coins directly.
    const std::int32_t n = _overwriteCount == -1 ? count : _overwriteCount;
    std::int32_t remaining = count;
    bool exhausted = count == 0;
    // For a positive count the shares add up to it. With count 5 and 3 coins, three coins carry 1
    // each and the extra coin after the loop carries 2. With count 2 and 4 coins, two carry 1 and
    // the other two carry 0.
    for (std::int32_t i = 0; i < n; ++i) {
        remaining = exhausted ? 0 : remaining - 1;
        MakeCoin(pos, exhausted ? 0 : 1, useGravity);
        exhausted = remaining == 0;
    }
    // Fewer coins than units: one more coin carries the rest.
    if (!exhausted) MakeCoin(pos, remaining, useGravity);
}

void CoinSpawner::MakeCoin(orbisk::Vec3 pos, std::int32_t amount, bool useGravity) {
    if (!coinTemplate) return;
    orbisk::SceneObject& coin = GetScene().Instantiate(coinTemplate, &Owner());
    CoinFX* fx = coin.GetComponent<CoinFX>();
    if (!fx) return;
    const orbisk::Transform* target = CoinUITargetPos.Get();
    // The target's local position is used as it stands, so it must be in the same layer units as
    // pos. With no target the coin's own start serves as its goal.
    fx->Build(pos, target ? target->LocalPosition() : pos, amount, false, useGravity);
}

std::size_t CoinSpawner::LiveCoins() const {
    std::size_t live = 0;
    for (const orbisk::Transform* child : GetTransform().Children())
        if (child->Object().GetComponent<CoinFX>()) ++live;
    return live;
}

} // namespace Tavel::GenericSystems
