/*
 * Runs a pop-up's whole life from one call: it activates the object, starts the move, scale and
 * fade tweens side by side, and schedules the end by time, not by a tween's completion. The
 * recycle flag decides whether that end deactivates the object or destroys it.
 */
#include "economy/UI_FloatingText.h"

#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"

void UI_FloatingText::BuilThis(std::string_view label, float ymove, float ymoveduration, float fadedur,
                               float fadedelay) {
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    orbisk::TextLabel* l = text.Get();
    Owner().SetActive(true);
    if (l) {
        l->SetText(label);
        // A recycled label was faded to zero by its previous run, so it must be made opaque again
        // before the new fade.
        l->SetAlpha(1);
    }
    tweens.MoveY(Owner(), ymove, ymoveduration);
    GetTransform().SetLocalScale(orbisk::Vec3::Zero());
    tweens.Scale(Owner(), orbisk::Vec3::One(), 0.3f).SetEase(orbisk::Ease::OutBack);
    if (l) tweens.Fade(*l, 0.0f, fadedur).SetDelay(fadedelay);
    tweens.Scale(Owner(), orbisk::Vec3::Zero(), 0.5f).SetDelay(fadedelay);
    if (recycle)
        Invoke<&UI_FloatingText::Retire>(fadedur + fadedelay);
    else
        GetScene().DestroyAfter(Owner(), fadedur + fadedelay);
}

void UI_FloatingText::Retext(std::string_view label) {
    if (orbisk::TextLabel* l = text.Get()) l->SetText(label);
}

std::string_view UI_FloatingText::Shown() const {
    const orbisk::TextLabel* l = text.Get();
    return l ? std::string_view(l->Text()) : std::string_view();
}
