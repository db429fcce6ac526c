#pragma once
// Steers a model left and right with a horizontal drag, the way a runner
// game steers its player: a drag across the whole screen moves the model by
// twice its road's half-width (times `speed`), and it never leaves the road.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

namespace orbisk {
class Transform;
}

namespace Tavel::Genericsystems::Control {

/// Moves a model sideways by dragging.
class SideMover : public orbisk::Component {
public:
    /// Half the width of the road the model stays on, in local units.
    static constexpr float kRoadWidth = 3.0f;

    orbisk::TransformRef model;
    float speed = 1.0f;

    void EnableMovement();
    void DisableMovement();
    bool MovementDisabled() const { return disableMovement; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void CaptureStart();

    float _roadWidth = kRoadWidth;
    float _inputStartX = 0;
    float _modelStartX = 0;
    float _screenWidth = 0;
    bool disableMovement = false;
};

} // namespace Tavel::Genericsystems::Control
