/*
 * Widens the shapes behind a label once per late update, from the text's laid-out width. OnStart
 * must run first, because growth is added to the position saved there, so it never accumulates
 * over frames.
 */
#include "platform/text/LabelBackdrop.h"

#include <algorithm>

namespace orbisk {

void LabelBackdrop::OnStart() { rest_ = GetTransform().LocalPosition(); }

void LabelBackdrop::OnLateUpdate() {
    TextLabel* text = label.Get();
    if (!text || parts.empty()) return;
    const float halfText = text->Layout().Size().x * 0.5f * text->GetTransform().LocalScale().x;
    const float inner = parts.front().halfWidth;
    if (keepLeftEdge) {
        const float growth = std::max(0.0f, halfText + padding - inner);
        const Vec3 at{rest_.x + growth, rest_.y, rest_.z};
        if (!(GetTransform().LocalPosition() == at)) GetTransform().SetLocalPosition(at);
    }
    for (const Part& part : parts) {
        Transform* shape = part.shape.Get();
        if (!shape || part.halfWidth <= 0) continue;
        // Each outer shape keeps its extra width over the innermost one. With halfText 0.8,
        // padding 0.1 and half-widths 0.5 and 0.6, needed is 0.9 and 1.0, so the stretches are 1.8
        // and about 1.67.
        const float needed = halfText + padding + (part.halfWidth - inner);
        const Vec3 scale = shape->LocalScale();
        const float stretch = std::max(1.0f, needed / part.halfWidth);
        if (stretch != scale.x) shape->SetLocalScale({stretch, scale.y, scale.z});
    }
}

} // namespace orbisk
