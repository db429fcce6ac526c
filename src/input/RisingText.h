#pragma once
// A short text that rises over the board and fades ("Cant Merge" when a drop
// is refused). The text component itself belongs to the money texts, above
// the board model; dragging shows it through this face.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <string_view>

/// A text that pops up, rises and fades.
class RisingText : public orbisk::Component {
public:
    /// Shows `label`, rises to world height `ymove` over `ymoveduration` s, then fades over
    /// `fadedur` s after `fadedelay` s.
    virtual void BuilThis(std::string_view label, float ymove, float ymoveduration, float fadedur,
                          float fadedelay) = 0;
    /// Shows `label` at world point `from`, moves it to `to` over `moveSeconds`, then fades over
    /// `fadeSeconds` after `fadeDelay` s.
    virtual void ShowAlong(std::string_view label, orbisk::Vec3 from, orbisk::Vec3 to, float moveSeconds,
                           float fadeSeconds, float fadeDelay) = 0;
    /// Its em size, world units (0 when it has no label).
    virtual float TextSize() const = 0;
};
