#pragma once
// Small builders for the screens' UI: anchored elements and bold, auto-sized labels.

#include "platform/math/Vec2.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiRect.h"

#include <string>
#include <string_view>

namespace orbisk {

/// The bar at the top of the screen, in canvas units down from the top of the safe area: the money
/// and, at its right, the settings gear share it.
constexpr float kTopBarMiddle = 100;
constexpr float kTopBarHeight = 130;

/// A UI element under `parent`, anchored at `anchor` (fractions of the parent, y up), `size` in canvas units.
inline SceneObject& MakeUiElement(Scene& scene, SceneObject& parent, const std::string& name, Vec2 anchor,
                                  Vec2 size, Vec2 offset = {}) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<UiRect>().AnchorAt(anchor, size);
    o.GetTransform().SetLocalPosition({offset.x, offset.y, 0});
    return o;
}

/// A bold label on `o` that shrinks (down to 40 %) to fit its box.
inline TextLabel& UiText(SceneObject& o, std::string_view text, float size, Color color) {
    auto& label = o.AddComponent<TextLabel>(text);
    label.settings.fontSize = size;
    label.settings.autoSize = true;
    label.settings.maxFontSize = size;
    label.settings.minFontSize = size * 0.4f;
    label.fontStyle = FontStyle::Bold;
    label.color = color;
    return label;
}

} // namespace orbisk
