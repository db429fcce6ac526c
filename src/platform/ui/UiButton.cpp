#include "platform/ui/UiButton.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiCanvas.h"

namespace orbisk {

namespace {
// Canvases a screen stacks (the game's, its panels, the overlays): room for them before the first press.
constexpr std::size_t kCanvasRoom = 8;
} // namespace

void UiButton::OnStart() {
    canvases_.reserve(kCanvasRoom);
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (UiCanvas* c = t->Object().GetComponent<UiCanvas>()) {
            canvas_ = c;
            return;
        }
}

void UiButton::OnEnable() { liveSince_ = GetEngine().GetClock().FrameCount(); }

bool UiButton::Contains(Vec2 screen) {
    UiCanvas* canvas = canvas_.Get();
    if (!canvas) return false;
    const Rect r = canvas->RectOf(Owner());
    const Vec2 p = canvas->ScreenToCanvas(screen);
    return r.Contains(p);
}

bool UiButton::CoveredAt(Vec2 screen) {
    const UiCanvas* own = canvas_.Get();
    if (!own) return false;
    canvases_.clear();
    GetScene().FindComponents(canvases_);
    for (UiCanvas* other : canvases_)
        if (other->sortingOrder > own->sortingOrder && other->IsPointerOverUi(screen)) return true;
    return false;
}

void UiButton::OnUpdate() {
    Input& input = GetEngine().GetInput();
    if (!input.PointerWentDown() || GetEngine().GetClock().FrameCount() == liveSince_) return;
    const Vec2 at = input.PointerPosition();
    if (!Contains(at) || CoveredAt(at)) return;
    // Claimed before the hook runs: a hook that closes its panel must not let the press
    // through to what the panel covered.
    input.ClaimPress();
    onClick.Invoke();
}

} // namespace orbisk
