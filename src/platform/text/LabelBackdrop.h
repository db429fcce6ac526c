#pragma once
// Keeps a world label inside the shapes behind it. When the text grows wider
// than they are (a price of "$12.5K" on a round badge), the shapes stretch
// sideways to hold it with room to spare, and they go back to their own width
// when the text is short again, so a label never spills out of its badge.
// A backdrop may keep its left edge where it is and grow to the right only
// (its object, label and shapes together, moves by half the growth).
// A ray target beside it (a buy button's collider) can follow the shapes, so
// that every part of what is drawn takes a press.

#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"
#include "platform/text/TextLabel.h"

#include <vector>

namespace orbisk {

/// Stretches the shapes behind a world label to its width.
class LabelBackdrop : public Component {
public:
    /// One shape behind the label and its half-width at scale 1.
    struct Part {
        TransformRef shape;
        float halfWidth = 0.5f;
    };

    Ref<TextLabel> label;
    /// Innermost first: the others keep the rim they have around it.
    std::vector<Part> parts;
    /// Room between the text and the innermost shape's edge, on each side.
    float padding = 0.1f;
    /// Grow to the right only, keeping the left edge in place.
    bool keepLeftEdge = false;
    /// A collider on the backdrop's parent that covers the shapes as they are drawn: it keeps
    /// its own width as the least it spans, and its centre follows the backdrop's object.
    Ref<BoxCollider> hitBox;

    /// Notes where the object rests before any growth.
    void OnStart() override;
    /// The text's half-width and the scale it gives each shape, before drawing.
    void OnLateUpdate() override;

private:
    void FitHitBox(float halfWidth);

    Vec3 rest_;
    Vec3 hitBoxRest_;
};

} // namespace orbisk
