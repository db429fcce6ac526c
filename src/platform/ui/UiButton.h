#pragma once
// A pressable UI element: a press that lands inside the element's rectangle
// invokes its authored hook. The element needs a UiRect under a UiCanvas;
// its image (when raycast-targeted) keeps the press from reaching the board.

#include "platform/events/EventHook.h"
#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace orbisk {

class UiCanvas;

/// Calls its hook when pressed.
class UiButton : public Component {
public:
    /// The reactions to a press.
    EventHook onClick;

    /// True when the screen point lies inside the button.
    bool Contains(Vec2 screen);
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<UiCanvas> canvas_;
};

} // namespace orbisk
