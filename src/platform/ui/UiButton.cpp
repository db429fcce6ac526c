#include "platform/ui/UiButton.h"

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace orbisk {

namespace {
// Canvases a screen stacks (the game's, its panels, the overlays): room for them before the first press.
constexpr std::size_t kCanvasRoom = 8;
// Buttons a screen shows at once (the cards, the gear, a sheet's controls): room before the first press.
constexpr std::size_t kButtonRoom = 16;
// The least touch target, in points, as phone guidelines give it.
constexpr float kTouchTargetPoints = 44.0f;
} // namespace

void UiButton::OnStart() {
    canvases_.reserve(kCanvasRoom);
    buttons_.reserve(kButtonRoom);
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (UiCanvas* c = t->Object().GetComponent<UiCanvas>()) {
            canvas_ = c;
            return;
        }
}

void UiButton::OnEnable() { liveSince_ = GetEngine().GetClock().FrameCount(); }

Rect UiButton::RestingRect() {
    UiCanvas* canvas = canvas_.Get();
    if (!canvas) return {};
    const Rect drawn = canvas->RectOf(Owner());
    const Vec3 scale = GetTransform().LocalScale();
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    // Scaled to nothing, it is not there to press.
    if (sx <= 0 || sy <= 0) return drawn;
    // The scale acts about the pivot, which stays where it is.
    const UiRect* rect = Owner().GetComponent<UiRect>();
    const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
    const Vec2 at{drawn.x + drawn.width * pivot.x, drawn.y + drawn.height * pivot.y};
    const float width = drawn.width / sx, height = drawn.height / sy;
    return {at.x - width * pivot.x, at.y - height * pivot.y, width, height};
}

bool UiButton::Contains(Vec2 screen) {
    UiCanvas* canvas = canvas_.Get();
    if (!canvas) return false;
    return RestingRect().Contains(canvas->ScreenToCanvas(screen));
}

bool UiButton::WithinFingertip(Vec2 screen) {
    UiCanvas* canvas = canvas_.Get();
    if (!canvas || canvas->ScaleFactor() <= 0) return false;
    const Rect r = RestingRect();
    // The touch target in canvas units.
    const float side = kTouchTargetPoints * GetEngine().GetScreen().PixelsPerPoint() / canvas->ScaleFactor();
    if (r.width >= side && r.height >= side) return false;
    const float width = std::max(r.width, side), height = std::max(r.height, side);
    const Vec2 centre = r.Center();
    const Rect reach{centre.x - width / 2, centre.y - height / 2, width, height};
    const Vec2 p = canvas->ScreenToCanvas(screen);
    return reach.Contains(p) && !r.Contains(p);
}

bool UiButton::OtherButtonAt(Vec2 screen) {
    buttons_.clear();
    GetScene().FindComponents(buttons_);
    for (UiButton* other : buttons_)
        if (other != this && other->IsActiveAndEnabled() && other->OnItAt(screen)) return true;
    return false;
}

bool UiButton::CoveredAt(Vec2 screen) {
    UiCanvas* own = canvas_.Get();
    if (!own) return false;
    canvases_.clear();
    GetScene().FindComponents(canvases_);
    for (UiCanvas* other : canvases_)
        if (other->sortingOrder > own->sortingOrder && other->IsPointerOverUi(screen)) return true;
    return own->IsPointerOverUiAbove(Owner(), screen);
}

bool UiButton::OnItAt(Vec2 screen) { return Contains(screen) && !CoveredAt(screen); }

bool UiButton::Takes(Vec2 screen) {
    if (!IsActiveAndEnabled() || GetEngine().GetClock().FrameCount() == liveSince_) return false;
    if (Contains(screen)) return !CoveredAt(screen);
    return WithinFingertip(screen) && !CoveredAt(screen) && !OtherButtonAt(screen);
}

void UiButton::OnUpdate() {
    Input& input = GetEngine().GetInput();
    if (!input.PointerWentDown()) return;
    // Another button took this press first (and may have closed the panel that covered this one).
    if (input.PressClaimed()) return;
    if (!Takes(input.PointerPosition())) return;
    // Claimed before the hook runs: a hook that closes its panel must not let the press
    // through to what the panel covered.
    input.ClaimPress();
    onClick.Invoke();
}

bool IsPointerOnButton(const Scene& scene, Vec2 screen, std::vector<UiButton*>& scratch) {
    scratch.clear();
    scene.FindComponents(scratch);
    for (UiButton* button : scratch)
        if (button->Takes(screen)) return true;
    return false;
}

} // namespace orbisk
