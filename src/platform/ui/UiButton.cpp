#include "platform/ui/UiButton.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiCanvas.h"

namespace orbisk {

void UiButton::OnStart() {
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (UiCanvas* c = t->Object().GetComponent<UiCanvas>()) {
            canvas_ = c;
            return;
        }
}

bool UiButton::Contains(Vec2 screen) {
    UiCanvas* canvas = canvas_.Get();
    if (!canvas) return false;
    const Rect r = canvas->RectOf(Owner());
    const Vec2 p = canvas->ScreenToCanvas(screen);
    return r.Contains(p);
}

void UiButton::OnUpdate() {
    const Input& input = GetEngine().GetInput();
    if (input.PointerWentDown() && Contains(input.PointerPosition())) onClick.Invoke();
}

} // namespace orbisk
