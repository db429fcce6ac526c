#pragma once
// Small builders for the levels' world objects: an object placed under its
// parent, and a bold label lying face up on the ground. The merge board and
// the kit level build their scenes from the same pieces.

#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextLabel.h"

#include <string>
#include <string_view>

namespace orbisk {

/// An object under `parent` at `localPos`.
inline SceneObject& Child(Scene& scene, SceneObject& parent, const std::string& name, Vec3 localPos = {}) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(localPos);
    return o;
}

/// A bold label on a new object under `parent` at `at`, lying on the ground face up so the camera
/// above reads it (labels lie in their local XY plane). Its box is `boxInSizes` times the font size.
inline TextLabel& FaceUpLabel(Scene& scene, SceneObject& parent, const char* name, std::string_view text,
                              float size, Vec3 at, Color color, Vec2 boxInSizes) {
    SceneObject& o = Child(scene, parent, name, at);
    o.GetTransform().SetLocalRotation(Quat::Euler({90, 0, 0}));
    auto& label = o.AddComponent<TextLabel>(text);
    label.settings.fontSize = size;
    label.settings.box = {size * boxInSizes.x, size * boxInSizes.y};
    label.fontStyle = FontStyle::Bold;
    label.color = color;
    return label;
}

} // namespace orbisk
