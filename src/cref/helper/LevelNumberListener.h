#pragma once
// Shows the current level counted from 1 ("Level 5" for the stored index 4).

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <span>

namespace orbisk {
class TextLabel;
}
namespace Tavel::Cref {
class CrefINT;
}

namespace Tavel::Helper {

/// Shows a level index counted from 1.
class LevelNumberListener : public orbisk::Component {
public:
    Tavel::Cref::CrefINT* levelNumber = nullptr;
    orbisk::Ref<orbisk::TextLabel> _text;
    /// The label := level index + 1.
    void UpdateText();
    std::span<const orbisk::Operation> Operations() const override;
};

} // namespace Tavel::Helper
