/*
 * Each late update measures the label and derives position, shape scales and collider size from
 * it, working from resting values noted at start, so growth never accumulates between frames.
 */
#include "platform/text/LabelBackdrop.h"

#include <algorithm>

namespace orbisk {

void LabelBackdrop::OnStart() {
    rest_ = GetTransform().LocalPosition();
    if (const BoxCollider* box = hitBox.Get()) hitBoxRest_ = box->size;
}

void LabelBackdrop::OnLateUpdate() {
    TextLabel* text = label.Get();
    if (!text || parts.empty()) return;
    const float halfText = text->Layout().Size().x * 0.5f * text->GetTransform().LocalScale().x;
    const float inner = parts.front().halfWidth;
    if (keepLeftEdge) {
        // The centre moves right by as much as the half-width grows, so the left edge holds; text
        // that fits gives 0 and returns it to rest.
        const float growth = std::max(0.0f, halfText + padding - inner);
        const Vec3 at{rest_.x + growth, rest_.y, rest_.z};
        if (!(GetTransform().LocalPosition() == at)) GetTransform().SetLocalPosition(at);
    }
    float outer = 0;
    for (const Part& part : parts) {
        Transform* shape = part.shape.Get();
        if (!shape || part.halfWidth <= 0) continue;
        // Adds this part's rim beyond the innermost: half-text 0.8, padding 0.1, inner 0.5 and
        // part 0.6 need 1.0, a stretch of about 1.67.
        const float needed = halfText + padding + (part.halfWidth - inner);
        const Vec3 scale = shape->LocalScale();
        const float stretch = std::max(1.0f, needed / part.halfWidth);
        if (stretch != scale.x) shape->SetLocalScale({stretch, scale.y, scale.z});
        outer = std::max(outer, part.halfWidth * stretch);
    }
    FitHitBox(outer);
}

void LabelBackdrop::FitHitBox(float halfWidth) {
    BoxCollider* box = hitBox.Get();
    if (!box) return;
    // Read after any move above, so the collider's centre follows this frame's position; its y and
    // z stay untouched.
    const Vec3 at = GetTransform().LocalPosition();
    const float scale = GetTransform().LocalScale().x;
    const Vec3 size{std::max(hitBoxRest_.x, 2 * halfWidth * scale), hitBoxRest_.y, hitBoxRest_.z};
    const Vec3 center{at.x, box->center.y, box->center.z};
    if (!(box->size == size)) box->SetSize(size);
    if (!(box->center == center)) box->center = center;
}

} // namespace orbisk
