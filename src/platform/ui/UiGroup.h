#pragma once
// Fades a whole branch of the UI at once: its alpha multiplies every image
// and label below it, nested groups multiplying in turn. A group can also
// let taps through while it fades out, so a closing panel does not swallow
// the player's next move.

#include "platform/render/AlphaTarget.h"

namespace orbisk {

/// Alpha and tap blocking for a UI subtree.
class UiGroup : public AlphaTarget {
public:
    /// Multiplies the alpha of everything below.
    float alpha = 1.0f;
    /// When false nothing below counts as a tap target.
    bool blocksRaycasts = true;

    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

} // namespace orbisk
