#pragma once
// Where a UI element sits inside its parent: anchors, pivot and size.
//
// The anchors are fractions of the parent's box (0,0 its lower-left, 1,1 its
// upper-right). With both anchors at one point the element keeps its own
// size and sits relative to that point; with the anchors apart it stretches
// with the parent, sizeDelta adding to (or, negative, taking from) the
// stretched size. The element's anchored position is its transform's local
// position (x, y) and its local scale scales it about the pivot, so the
// tween service moves, punches and scales UI like anything else.

#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace orbisk {

/// Anchoring of one UI element in its parent, in canvas units (y up).
class UiRect : public Component {
public:
    /// Lower-left anchor, as a fraction of the parent box.
    Vec2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor, as a fraction of the parent box.
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of the element that its position places, as a fraction of its box.
    Vec2 pivot{0.5f, 0.5f};
    /// Size beyond the anchors' span (the whole size when the anchors meet).
    Vec2 sizeDelta{100, 100};

    /// Sets both anchors to one point: the element keeps `size` and sits relative to that point.
    void AnchorAt(Vec2 anchor, Vec2 size) {
        anchorMin = anchorMax = anchor;
        sizeDelta = size;
    }
    /// Stretches over the whole parent, inset by `inset` on every side.
    void Stretch(float inset = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {-2 * inset, -2 * inset};
    }

    /// The element's box inside `parent` before its own scale, given its anchored position.
    Rect Layout(const Rect& parent, Vec2 anchoredPosition) const;
};

} // namespace orbisk
