#include "platform/ui/UiRect.h"

namespace orbisk {

Rect UiRect::Layout(const Rect& parent, Vec2 anchoredPosition) const {
    const Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    const Vec2 size = hi - lo + sizeDelta;
    // The pivot sits at the anchors' reference point (interpolated by the
    // pivot between the anchors) plus the anchored position.
    const Vec2 ref{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    const Vec2 at = ref + anchoredPosition;
    return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

} // namespace orbisk
