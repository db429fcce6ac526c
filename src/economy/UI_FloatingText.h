#pragma once
// A short text that pops up in the world, rises, fades and removes itself:
// the "+12" of a payout, the "Cant Merge" of a refused drop, the "+$22" of a
// raised price. It appears at its size and goes by fading, never by
// growing from or shrinking to nothing: the look sizes rising texts to be
// read (12 CSS px on the smallest phone), and a text that can still be seen
// must not be drawn smaller than that.

#include "input/RisingText.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <string_view>

namespace orbisk {
class TextLabel;
}

/// A self-removing rising text.
class UI_FloatingText : public RisingText {
public:
    orbisk::Ref<orbisk::TextLabel> text;
    /// When set, the text goes inactive at the end instead of being destroyed, so its owner can
    /// show it again (payouts come every few seconds on every line).
    bool recycle = false;

    /// Shows `label`, rises to world height `ymove` over `ymoveduration` s, then fades over
    /// `fadedur` s after `fadedelay` s, and is gone `fadedur` + `fadedelay` s from now.
    void BuilThis(std::string_view label, float ymove, float ymoveduration, float fadedur,
                  float fadedelay) override;
    void ShowAlong(std::string_view label, orbisk::Vec3 from, orbisk::Vec3 to, float moveSeconds,
                   float fadeSeconds, float fadeDelay) override;
    float TextSize() const override;
    /// Fades out within `seconds` from now (0: at once) and goes (the next text of its lane is starting).
    void FadeOutWithin(float seconds);
    /// Shows `label` instead, keeping the rise and the fade where they are.
    void Retext(std::string_view label);
    /// The text it shows.
    std::string_view Shown() const;
    /// True while it is being shown.
    bool Showing() const { return Owner().ActiveSelf(); }

private:
    void Retire() { Owner().SetActive(false); }
};
