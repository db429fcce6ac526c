#pragma once
// A pressable UI element: a press that lands inside the element's rectangle
// invokes its authored hook. The element needs a UiRect under a UiCanvas;
// its image (when raycast-targeted) keeps the press from reaching the board.
// A press on a part of the button that a canvas drawn above it covers (an
// open panel and its dimmed backdrop) belongs to that canvas, not to the
// button underneath. And a button that appeared in this very frame (on the
// panel that the press itself opened) waits for the next press, so one
// press never opens a panel and presses what it opened too.

#include "platform/events/EventHook.h"
#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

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
    void OnEnable() override;
    void OnUpdate() override;

private:
    /// True when a canvas drawn above this button's canvas takes taps at `screen`.
    bool CoveredAt(Vec2 screen);

    Ref<UiCanvas> canvas_;
    // The scene's canvases, gathered at a press; kept so presses reuse its memory.
    std::vector<UiCanvas*> canvases_;
    // The frame the button became live in.
    std::uint64_t liveSince_ = 0;
};

} // namespace orbisk
