#pragma once
// Coin bursts: a handful of coins thrown from a point of the world or of the
// screen that fly into a UI target such as the money counter. The amount a
// burst stands for is spread over its coins: one unit each while units last,
// and a last coin with the rest when there are fewer coins than units.
//
// The coins are children of the spawner and move in its units: the spawner
// sits in a screen-filling layer of a UI canvas, so its units are canvas
// units from the canvas's lower-left corner. A world point is turned into a
// screen point with the game camera and then into canvas units.

#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransformRef.h"

#include <cstdint>

namespace orbisk {
class Camera;
class SceneObject;
class Transform;
class UiCanvas;
} // namespace orbisk

namespace Tavel::GenericSystems {

class CoinFX;

/// Throws coin bursts into a UI target.
class CoinSpawner : public orbisk::Component {
public:
    /// The spawner in the scene, or empty.
    static inline orbisk::Ref<CoinSpawner> instance;

    /// The coin template (its root carries a CoinFX).
    orbisk::Template coinTemplate;
    /// Where the coins fly to: its local position in the spawner's layer.
    orbisk::TransformRef CoinUITargetPos;
    /// The main camera, captured when first active (kept for using code; the burst does not need it).
    orbisk::Ref<orbisk::Camera> cam;
    /// Authored; not used by the burst.
    orbisk::Ref<orbisk::SceneObject> CoinWorldFX;
    /// The game camera that turns world points into screen points (handed in by the level).
    orbisk::Ref<orbisk::Camera> worldCamera;

    /// Throws `count` units of amount as coins from `pos` (a world point with `UseWorldPos`, else in the
    /// spawner's units); `_overwriteCount` other than -1 sets how many coins carry them.
    void SpawnCoins(orbisk::Vec3 pos, std::int32_t count, std::int32_t _overwriteCount, bool UseWorldPos,
                    bool useGravity);
    /// Coins of this spawner still flying.
    std::size_t LiveCoins() const;

    void OnCreate() override { instance = this; }
    void OnStart() override;
    void OnDestroy() override;

private:
    void MakeCoin(orbisk::Vec3 pos, std::int32_t amount, bool useGravity);
    orbisk::Vec3 ToLayer(orbisk::Vec3 world);

    orbisk::Ref<orbisk::UiCanvas> canvas_;
};

} // namespace Tavel::GenericSystems
