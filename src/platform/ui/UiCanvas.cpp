#include "platform/ui/UiCanvas.h"

#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace orbisk {

namespace {

// True when `p` lies inside `r` with its corners rounded by `radius`.
bool InsideRounded(const Rect& r, float radius, Vec2 p) {
    if (!r.Contains(p)) return false;
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const float dx = std::max({r.x + radius - p.x, 0.0f, p.x - (r.x + r.width - radius)});
    const float dy = std::max({r.y + radius - p.y, 0.0f, p.y - (r.y + r.height - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

} // namespace

float UiCanvas::ScaleFactor() const {
    const Screen& screen = GetEngine().GetScreen();
    return std::min(static_cast<float>(screen.Width()) / kReferenceWidth,
                    static_cast<float>(screen.Height()) / kReferenceHeight);
}

Vec2 UiCanvas::Size() const {
    const Screen& screen = GetEngine().GetScreen();
    const float scale = ScaleFactor();
    return {static_cast<float>(screen.Width()) / scale, static_cast<float>(screen.Height()) / scale};
}

Rect UiCanvas::LayoutBox() const {
    const Vec2 size = Size();
    if (!keepInSafeArea) return {0, 0, size.x, size.y};
    const SafeInsets& inset = GetEngine().GetScreen().Insets();
    const float scale = ScaleFactor();
    // Insets past half the screen (a bad report) leave an empty box rather than a negative one.
    const float left = inset.left / scale, bottom = inset.bottom / scale;
    const float width = std::max(size.x - left - inset.right / scale, 0.0f);
    const float height = std::max(size.y - bottom - inset.top / scale, 0.0f);
    return {left, bottom, width, height};
}

Vec2 UiCanvas::ScreenToCanvas(Vec2 screen) const {
    const float scale = ScaleFactor();
    return {screen.x / scale, (static_cast<float>(GetEngine().GetScreen().Height()) - screen.y) / scale};
}

Vec2 UiCanvas::CanvasToScreen(Vec2 canvas) const {
    const float scale = ScaleFactor();
    return {canvas.x * scale, static_cast<float>(GetEngine().GetScreen().Height()) - canvas.y * scale};
}

Rect UiCanvas::RectOf(const SceneObject& object) {
    Rect found;
    ForEachElement([&](const UiElement& e) {
        if (&e.object == &object) found = e.rect;
    });
    return found;
}

bool UiCanvas::IsPointerOverUi(Vec2 screen) {
    if (!IsActiveAndEnabled()) return false;
    const Vec2 p = ScreenToCanvas(screen);
    bool hit = false;
    ForEachElement([&](const UiElement& e) {
        if (hit || !e.blocksRaycasts) return;
        const UiImage* image = e.object.GetComponent<UiImage>();
        if (!image || !image->raycastTarget || !image->visible || !image->IsActiveAndEnabled()) return;
        const float scale = std::min(std::fabs(e.scale.x), std::fabs(e.scale.y));
        hit = InsideRounded(e.rect, image->cornerRadius * scale, p);
    });
    return hit;
}

void UiCanvas::OnLateUpdate() {
    ForEachElement([](const UiElement& e) {
        if (TextLabel* label = e.object.GetComponent<TextLabel>()) label->settings.box = e.layoutSize;
    });
}

bool IsPointerOverUi(const Scene& scene, Vec2 screen, std::vector<UiCanvas*>& scratch) {
    scratch.clear();
    scene.FindComponents(scratch);
    for (UiCanvas* canvas : scratch)
        if (canvas->IsPointerOverUi(screen)) return true;
    return false;
}

bool IsPointerOverUi(const Scene& scene, Vec2 screen) {
    std::vector<UiCanvas*> scratch;
    return IsPointerOverUi(scene, screen, scratch);
}

} // namespace orbisk
