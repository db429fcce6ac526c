#pragma once
// Puts the camera that draws UI effects (coin bursts, floating texts) on top
// of the main camera, so those effects appear over the board.

#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

#include <span>

namespace Tavel::Core {

/// Owner of the UI-effects camera.
class UIEffectsManager : public orbisk::Component {
public:
    /// The camera that draws UI effects.
    orbisk::Ref<orbisk::Camera> MyCam;

    /// Appends MyCam to the main camera's overlay stack (twice if called twice).
    void AssignToCamera();

    std::span<const orbisk::Operation> Operations() const override;
};

} // namespace Tavel::Core
