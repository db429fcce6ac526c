#pragma once
// The floating-text service: any code can throw a short text into the world
// that glides to a point while its colour changes, or jumps into a target,
// without holding a reference to the service. Without a spawner in the
// scene every request is ignored (its end action too).

#include "platform/events/Callback.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

#include <string_view>

namespace orbisk {
class Transform;
}

namespace Tavel::Genericsystems {

class FloatingText;

/// Spawns floating texts from its template.
class FloatingTextSpawner : public orbisk::Component {
public:
    /// Length of a jump into a target, in seconds.
    static constexpr float kJumpDuration = 0.5f;
    /// The short glide's length.
    static constexpr float kDefaultDuration = 1.0f;

    /// The text template (its root carries a FloatingText).
    orbisk::Template textTemplate;
    const orbisk::Template& GetTextTemplate() const { return textTemplate; }

    /// A white text gliding from `spawnPos` to `target` in 1 s.
    static FloatingText* SpawnFloatingText(orbisk::Vec3 spawnPos, orbisk::Vec3 target, std::string_view text);
    /// A text gliding from `spawnPos` to `target` in `duration` s while its colour goes from `c` to
    /// `targetColor`; `endAction` (may be unset) runs as it arrives, before the text goes.
    static FloatingText* SpawnFloatingText(orbisk::Vec3 spawnPos, orbisk::Vec3 target, std::string_view text,
                                           orbisk::Color c, orbisk::Color targetColor, float duration,
                                           const orbisk::Callback& endAction);
    /// A text that jumps from `spawnPos` into `target`'s origin (one hop of `jumpPower`, 0.5 s).
    static FloatingText* SpawnJumpingText(orbisk::Vec3 spawnPos, orbisk::Transform& target,
                                          std::string_view text, orbisk::Color c, float jumpPower,
                                          const orbisk::Callback& endAction);

    /// The spawner in the scene, or null.
    static FloatingTextSpawner* Instance() { return instance.Get(); }

    void OnCreate() override { instance = this; }
    void OnDestroy() override;

private:
    static inline orbisk::Ref<FloatingTextSpawner> instance;

    FloatingText* MakeText(orbisk::Vec3 spawnPos);
};

} // namespace Tavel::Genericsystems
