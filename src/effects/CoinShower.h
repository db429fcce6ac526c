#pragma once
// A shower of coins over the whole screen: the moment a board is complete.
// Coins drop from above the top edge at spread-out places and times, tumble
// (they turn edge-on and back as they fall) and fade out near the bottom.
// The coins are a pool of UI images made by the builder; a shower reuses
// them, so it allocates nothing.

#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <vector>

namespace orbisk {
class UiCanvas;
class UiImage;
} // namespace orbisk

namespace Tavel::Genericsystems {

/// Coins raining over a canvas for a few seconds.
class CoinShower : public orbisk::Component {
public:
    /// How long one coin takes from the top edge to the bottom, seconds.
    static constexpr float kFallSeconds = 1.6f;
    /// Over how long the coins start, seconds.
    static constexpr float kSpreadSeconds = 1.2f;

    /// One coin of the pool: its element (anchored at the canvas's lower-left corner) and image.
    struct Coin {
        orbisk::TransformRef element;
        orbisk::Ref<orbisk::UiImage> image;
    };
    std::vector<Coin> coins;
    /// The canvas the coins fall over.
    orbisk::Ref<orbisk::UiCanvas> canvas;

    /// Starts a shower with every coin of the pool.
    void Rain();
    /// Coins still falling.
    int Falling() const;
    /// Showers started since the start.
    int Showers() const { return showers_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    struct Drop {
        float x = 0;
        float age = 0; ///< Seconds since it began to fall; negative while it waits.
        float spin = 1;
        bool falling = false;
    };
    std::vector<Drop> drops_;
    int showers_ = 0;
};

} // namespace Tavel::Genericsystems
