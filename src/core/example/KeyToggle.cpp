#include "core/example/KeyToggle.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiImage.h"

namespace Tavel::Example {

void KeyToggle::Toggle() {
    on_ = !on_;
    orbisk::Input& input = GetEngine().GetInput();
    if (on_)
        input.OnKeyDown(key);
    else
        input.OnKeyUp(key);
    if (orbisk::UiImage* i = image.Get()) i->color = on_ ? onColor : offColor;
}

void KeyToggle::OnDestroy() {
    // A key left held would stay down for whatever level comes next.
    if (on_) GetEngine().GetInput().OnKeyUp(key);
}

std::span<const orbisk::Operation> KeyToggle::Operations() const {
    static constexpr orbisk::Operation ops[] = {orbisk::Op<&KeyToggle::Toggle>("Toggle")};
    return ops;
}

} // namespace Tavel::Example
