#pragma once
// One short-lived text of the floating-text service: a label that the
// spawner fills in, colours and moves, and that removes itself when its move
// is over, after the caller's end action.

#include "platform/events/Callback.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <string_view>

namespace orbisk {
class TextLabel;
}

namespace Tavel::Genericsystems {

/// The component on the floating-text template.
class FloatingText : public orbisk::Component {
public:
    orbisk::Ref<orbisk::TextLabel> text;

    /// Shows `txt` in colour `c`, turning to `targetColor` over `duration` seconds.
    void Build(std::string_view txt, orbisk::Color c, orbisk::Color targetColor, float duration);
    /// Shows `txt` in colour `c`.
    void Build(std::string_view txt, orbisk::Color c);
    /// Removes the text's object.
    void DestroyText();

    /// What to call when the move ends, just before the text goes (the spawner sets it).
    void SetEndAction(const orbisk::Callback& action) { endAction_ = action; }
    /// The end of the move: the end action, then the text goes.
    void Finish();

private:
    orbisk::Callback endAction_;
};

} // namespace Tavel::Genericsystems
