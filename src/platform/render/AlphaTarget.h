#pragma once
// Components whose opacity or tint can be driven from outside.
//
// Text labels, UI images and sprites all fade and flash, but each stores its
// colour its own way. They implement one of these so that the tween service
// (and anything else that animates looks) can drive them without knowing
// what they are.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace orbisk {

/// A component with an opacity in [0, 1] that can be read and written.
class AlphaTarget : public Component {
public:
    /// Current opacity; 1 is opaque.
    virtual float Alpha() const = 0;
    /// Sets the opacity, leaving the tint alone.
    virtual void SetAlpha(float alpha) = 0;
};

// A tinted component is an AlphaTarget too, so that anything tinted can also
// be faded; its alpha is the colour's alpha unless the component knows
// better. One base keeps a label from having to inherit Component twice.
/// A component with a whole colour that can be read and written.
class ColorTarget : public AlphaTarget {
public:
    /// Current colour, alpha included.
    virtual Color GetColor() const = 0;
    /// Sets the colour, alpha included.
    virtual void SetColor(Color color) = 0;

    /// The colour's alpha.
    float Alpha() const override { return GetColor().a; }
    /// Writes only the colour's alpha.
    void SetAlpha(float alpha) override {
        Color c = GetColor();
        c.a = alpha;
        SetColor(c);
    }
};

} // namespace orbisk
