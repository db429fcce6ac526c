/*
 * Turns a horizontal drag into a local x for the model, kept on the road. A press records where
 * pointer and model stand, and each held frame works from that pair, not from the last frame.
 */
#include "kit/SideMover.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace Tavel::Genericsystems::Control {

void SideMover::OnStart() { _screenWidth = static_cast<float>(GetEngine().GetScreen().Width()); }

void SideMover::CaptureStart() {
    _inputStartX = GetEngine().GetInput().PointerPosition().x;
    if (const orbisk::Transform* m = model.Get()) _modelStartX = m->LocalPosition().x;
}

void SideMover::OnUpdate() {
    if (disableMovement) return;
    const orbisk::Input& input = GetEngine().GetInput();
    if (input.PointerWentDown()) CaptureStart();
    orbisk::Transform* m = model.Get();
    if (!input.PointerHeld() || !m || _screenWidth <= 0) return;
    // Dragging right by half the screen gives 1: at speed 1 a model starting at 0 reaches 3.
    const float drag = (_inputStartX - input.PointerPosition().x) / _screenWidth * -2.0f;
    const float x = std::clamp(_modelStartX + speed * drag * _roadWidth, -_roadWidth, _roadWidth);
    const orbisk::Vec3 p = m->LocalPosition();
    m->SetLocalPosition({x, p.y, p.z});
}

void SideMover::EnableMovement() {
    disableMovement = false;
    // Without fresh start values, a pointer already held would make the model jump.
    CaptureStart();
}

void SideMover::DisableMovement() { disableMovement = true; }

} // namespace Tavel::Genericsystems::Control
