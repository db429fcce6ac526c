/*
 * Fills the label at once, hands the colour change to the engine's tweens, and in Finish runs the
 * end action while the owner object still exists, then destroys it.
 */
#include "effects/FloatingText.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextLabel.h"

namespace Tavel::Genericsystems {

void FloatingText::Build(std::string_view txt, orbisk::Color c, orbisk::Color targetColor, float duration) {
    Build(txt, c);
    if (orbisk::TextLabel* label = text.Get()) GetEngine().GetTweens().Color(*label, targetColor, duration);
}

void FloatingText::Build(std::string_view txt, orbisk::Color c) {
    orbisk::TextLabel* label = text.Get();
    // Without a label nothing is shown, but the text can still be moved and Finish still works.
    if (!label) return;
    label->SetText(txt);
    label->color = c;
}

void FloatingText::DestroyText() { GetScene().Destroy(Owner()); }

void FloatingText::Finish() {
    if (endAction_.IsSet()) endAction_();
    DestroyText();
}

} // namespace Tavel::Genericsystems
