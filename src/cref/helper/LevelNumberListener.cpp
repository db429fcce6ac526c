/*
 * Writes the stored level index plus one into a label, leaving the text alone when either is
 * missing.
 */
#include "cref/helper/LevelNumberListener.h"

#include "cref/Crefs.h"
#include "platform/text/TextLabel.h"

#include <string>

namespace Tavel::Helper {

void LevelNumberListener::UpdateText() {
    // Adding in long long keeps an index of 2147483647 from overflowing.
    if (orbisk::TextLabel* label = _text.Get(); label && levelNumber)
        label->SetText(std::to_string(static_cast<long long>(levelNumber->Value()) + 1));
}

std::span<const orbisk::Operation> LevelNumberListener::Operations() const {
    static constexpr orbisk::Operation ops[] = {orbisk::Op<&LevelNumberListener::UpdateText>("UpdateText")};
    return ops;
}

} // namespace Tavel::Helper
