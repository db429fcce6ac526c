#pragma once
// The kit level's treasure chest: an IUnlocker that opens while it is held.
// Each step of a running attempt fills it by the frame's share of
// `holdSeconds`; letting go keeps what was filled. Once full it is open and
// its lid swings up.

#include "kit/IUnlocker.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

namespace orbisk {
class Transform;
}

namespace Tavel::Genericsystems {

/// A chest that opens after being held long enough.
class ChestUnlocker : public orbisk::Component, public IUnlocker {
public:
    /// How far the lid swings open, in degrees about its hinge, and how long that takes; while the chest
    /// fills, the lid lifts up to kLidPeekDegrees, so holding it shows at once.
    static constexpr float kLidOpenDegrees = -110.0f;
    static constexpr float kLidPeekDegrees = -18.0f;
    static constexpr float kLidSwing = 0.4f;

    /// Seconds of holding that open the chest.
    float holdSeconds = 1.5f;
    /// The lid, turned about its local X when the chest opens (optional).
    orbisk::TransformRef lid;

    bool UnlockStateControl() override { return progress_ >= 1.0f; }
    std::string GetUnlockerText() override;
    void OnUnlockingStart() override { holding_ = true; }
    void OnUnlockingEnd() override { holding_ = false; }
    void UnlockUpdate() override;
    void OnUnlock() override;

    /// How full the chest is, 0 to 1.
    float Progress() const { return progress_; }
    /// True while an attempt runs.
    bool Holding() const { return holding_; }

private:
    float progress_ = 0;
    bool holding_ = false;
};

} // namespace Tavel::Genericsystems
