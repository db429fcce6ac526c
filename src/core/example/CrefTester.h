#pragma once
// Tries out saving and loading of one shared number from on-screen buttons:
// draw a random value, save it, change it, load it back and see the label
// show what came back.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace orbisk {
class TextLabel;
}
namespace Tavel::Cref {
class CrefINT;
}

namespace Tavel::Example {

/// Buttons' side of a save and load round trip of one variable.
class CrefTester : public orbisk::Component {
public:
    /// The random values drawn lie in [0, kRandomLimit).
    static constexpr int kRandomLimit = 100;

    orbisk::Ref<orbisk::TextLabel> text;
    Tavel::Cref::CrefINT* rndVal = nullptr;

    void SaveValue();
    void LoadValue();
    void SetRandomValue();
    void UpdateText();

    std::span<const orbisk::Operation> Operations() const override;
};

} // namespace Tavel::Example
