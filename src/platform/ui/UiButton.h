#pragma once
// A pressable UI element: a press that lands inside the element's rectangle
// invokes its authored hook. The element needs a UiRect under a UiCanvas;
// its image (when raycast-targeted) keeps the press from reaching the board.
// A press on a part of the button that something drawn over it covers (an
// open panel on a canvas above and its dimmed backdrop, or a card laid over
// a backdrop on the same canvas) belongs to what covers it, not to the
// button underneath. And a button that appeared in this very frame (on the
// panel that the press itself opened) waits for the next press, so one
// press never opens a panel and presses what it opened too.
//
// A button takes presses where it rests: its own scale, which its press
// feedback animates (a card squeezes when bought, swells when refused), does
// not move its edges, so a quick second tap near an edge still lands.
//
// A fingertip is not a point: a button drawn smaller than the least touch
// target (44 points) either way also takes a press within that square around
// its centre, unless the press lands on another button's own uncovered
// rectangle. One press presses one button: the first that takes it claims
// it, and the rest leave it alone.

#include "platform/events/EventHook.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace orbisk {

class Scene;
class UiCanvas;

/// Calls its hook when pressed.
class UiButton : public Component {
public:
    /// The reactions to a press.
    EventHook onClick;

    /// True when the screen point lies inside the button, where it rests.
    bool Contains(Vec2 screen);
    /// Where the button rests, in canvas units: as drawn, without its own scale.
    Rect RestingRect();
    /// True when the screen point lies within a fingertip of a button drawn smaller than one: inside
    /// the touch target's square around its centre (but not inside the button itself).
    bool WithinFingertip(Vec2 screen);
    /// True when a press at `screen` in this frame is this button's (unless another takes it first):
    /// on it or within a fingertip of it, not covered, and the button not new in this frame.
    bool Takes(Vec2 screen);
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    /// True when something drawn over this button takes taps at `screen`: a canvas drawn above this
    /// button's canvas, or an element drawn over it on its own.
    bool CoveredAt(Vec2 screen);
    /// True when `screen` lies on this button itself, uncovered.
    bool OnItAt(Vec2 screen);
    /// True when `screen` lies on another live button, uncovered: the press is that one's, not a fingertip's.
    bool OtherButtonAt(Vec2 screen);

    Ref<UiCanvas> canvas_;
    // The scene's canvases and buttons, gathered at a press; kept so presses reuse their memory.
    std::vector<UiCanvas*> canvases_;
    std::vector<UiButton*> buttons_;
    // The frame the button became live in.
    std::uint64_t liveSince_ = 0;
};

/// True when some live button of `scene` takes a press at `screen` in this frame, whatever order the
/// frame's components run in; `scratch` is reused for the list of buttons.
bool IsPointerOnButton(const Scene& scene, Vec2 screen, std::vector<UiButton*>& scratch);

} // namespace orbisk
