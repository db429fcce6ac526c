#pragma once
// The "tap to speed up" hint: it hides at every press and comes back three
// seconds after the last one.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"
#include "platform/time/Routine.h"

namespace orbisk {
class TextLabel;
}

/// The tap hint panel.
class UI_TapToSpeedUp : public orbisk::Component {
public:
    orbisk::Ref<orbisk::TextLabel> text;
    orbisk::TransformRef root;

    /// Shrinks the hint away and (re)starts the 3 s wait before it returns.
    void Hide();
    /// Pops the hint back in.
    void Reveal();

private:
    orbisk::Routine CallToReveal();
    void Deactivate();

    orbisk::RoutineHandle revealCor;
};
