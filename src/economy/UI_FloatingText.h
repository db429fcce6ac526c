#pragma once
// A short text that pops up in the world, rises, fades and removes itself:
// the "+12" of a payout and the "Cant Merge" of a refused drop.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <string_view>

namespace orbisk {
class TextLabel;
}

/// A self-removing rising text.
class UI_FloatingText : public orbisk::Component {
public:
    orbisk::Ref<orbisk::TextLabel> text;

    /// Shows `label`, rises to world height `ymove` over `ymoveduration` s, then fades over
    /// `fadedur` s after `fadedelay` s, and is gone `fadedur` + `fadedelay` s from now.
    void BuilThis(std::string_view label, float ymove, float ymoveduration, float fadedur, float fadedelay);
    /// The text it shows.
    std::string_view Shown() const;
};
