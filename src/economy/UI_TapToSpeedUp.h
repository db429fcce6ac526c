#pragma once
// The "tap to speed up" hint. It is shown only while a tap pays: some line
// has a connected run to bounce, and nothing else (the first-launch guide's
// hand) is pointing somewhere. It hides at every press and comes back three
// seconds after the last one, and goes as soon as no line pays any more.
//
// A level without lines (the kit level) leaves the hint to whoever shows it.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"
#include "platform/time/Routine.h"
#include "platform/tween/Tweens.h"

namespace orbisk {
class TextLabel;
}

/// The tap hint panel.
class UI_TapToSpeedUp : public orbisk::Component {
public:
    /// How long the hint stays away after a press, seconds.
    static constexpr float kAwayAfterPress = 3.0f;

    orbisk::Ref<orbisk::TextLabel> text;
    orbisk::TransformRef root;

    /// A press: shrinks the hint away and (re)starts the wait before it may return.
    void Hide();
    /// Pops the hint back in.
    void Reveal();
    /// While held back (the guide's hand is showing something else), the hint stays away.
    void HoldBack(bool held) { heldBack_ = held; }
    /// True while it is on the screen (and not shrinking away).
    bool Shown() const;
    /// True when a tap would pay now and nothing holds the hint back; false without lines.
    bool Wanted() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    orbisk::Routine CallToReveal();
    void Shrink();
    void Deactivate();

    orbisk::RoutineHandle revealCor;
    orbisk::TweenHandle scaling_;
    bool heldBack_ = false;
    bool shrinking_ = false;
    bool waiting_ = false;
};
