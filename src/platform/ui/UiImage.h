#pragma once
// A filled UI rectangle: panels, buttons, bars and badges.
//
// Corners are rounded by the shader, so a pill button or a card costs one
// quad at any size; an optional outline is drawn inside the edge. Images
// that are raycast targets stop taps from reaching the board below them.

#include "platform/math/Color.h"
#include "platform/render/AlphaTarget.h"

namespace orbisk {

/// A rounded, optionally outlined, coloured rectangle filling its UiRect.
class UiImage : public ColorTarget {
public:
    /// Fill colour, alpha included.
    Color color = Color::White();
    /// Corner radius in canvas units (clamped to half the short side).
    float cornerRadius = 0;
    /// Outline width in canvas units, inside the edge; 0 for none.
    float outlineWidth = 0;
    /// Outline colour (its alpha is multiplied by the image's alpha).
    Color outlineColor = Color::Black();
    /// Taps on the image count as taps on the UI.
    bool raycastTarget = true;
    /// Hidden images are neither drawn nor hit.
    bool visible = true;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

} // namespace orbisk
