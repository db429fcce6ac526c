#pragma once
// An on-screen stand-in for a held key, for phones without a keyboard: each
// press of the button toggles the key between held and released, exactly as
// if it were held down on a keyboard, and the button lights while it is.

#include "platform/input/Key.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace orbisk {
class UiImage;
}

namespace Tavel::Example {

/// Holds a key down while toggled on.
class KeyToggle : public orbisk::Component {
public:
    orbisk::Key key = orbisk::Key::LeftShift;
    orbisk::Ref<orbisk::UiImage> image;
    orbisk::Color offColor{0.20f, 0.24f, 0.40f, 0.95f};
    orbisk::Color onColor{0.98f, 0.72f, 0.20f, 1};

    /// Presses the key, or lets it go.
    void Toggle();
    bool IsOn() const { return on_; }

    void OnDestroy() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    bool on_ = false;
};

} // namespace Tavel::Example
