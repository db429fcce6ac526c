/*
 * Plays one showing of a rising text as three independent parts: a move tween on the object, a
 * fade tween on the label and a timed end. BuilThis works out a vertical path and hands it to
 * ShowAlong, which clears what an earlier showing left running before starting anew; FadeOutWithin
 * replaces the fade and brings the end forward.
 */
#include "economy/UI_FloatingText.h"

#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"

void UI_FloatingText::BuilThis(std::string_view label, float ymove, float ymoveduration, float fadedur,
                               float fadedelay) {
    const orbisk::Vec3 from = GetTransform().Position();
    // The target height is absolute: from y 1 with ymove 3 the text stops at 3, not 4.
    ShowAlong(label, from, {from.x, ymove, from.z}, ymoveduration, fadedur, fadedelay);
}

void UI_FloatingText::ShowAlong(std::string_view label, orbisk::Vec3 from, orbisk::Vec3 to, float moveSeconds,
                                float fadeSeconds, float fadeDelay) {
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    orbisk::TextLabel* l = text.Get();
    tweens.KillAll(Owner());
    // Shown again before it went: the end of its last showing must not cut this one short.
    if (recycle) CancelInvoke();
    Owner().SetActive(true);
    if (l) {
        tweens.KillAll(*l);
        l->SetText(label);
        l->SetAlpha(1);
    }
    GetTransform().SetPosition(from);
    tweens.Move(Owner(), to, moveSeconds).SetEase(orbisk::Ease::OutQuad);
    GetTransform().SetLocalScale(orbisk::Vec3::One());
    if (l) tweens.Fade(*l, 0.0f, fadeSeconds).SetDelay(fadeDelay);
    // The end follows the fade, not the move: a 0.5 s fade after 0.4 s ends the showing at 0.9 s,
    // even if the move is longer.
    if (recycle)
        Invoke<&UI_FloatingText::Retire>(fadeSeconds + fadeDelay);
    else
        GetScene().DestroyAfter(Owner(), fadeSeconds + fadeDelay);
}

void UI_FloatingText::FadeOutWithin(float seconds) {
    orbisk::TextLabel* l = text.Get();
    if (!Showing() || !l) return;
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    tweens.KillAll(*l);
    if (seconds <= 0) {
        l->SetAlpha(0);
        // A pending Retire left running could hide a later showing of the same object.
        CancelInvoke();
        if (recycle) return Retire();
        return GetScene().DestroyAtEndOfFrame(Owner());
    }
    tweens.Fade(*l, 0.0f, seconds);
    if (recycle) {
        CancelInvoke();
        Invoke<&UI_FloatingText::Retire>(seconds);
    } else {
        GetScene().DestroyAfter(Owner(), seconds);
    }
}

float UI_FloatingText::TextSize() const {
    const orbisk::TextLabel* l = text.Get();
    return l ? l->settings.fontSize : 0.0f;
}

void UI_FloatingText::Retext(std::string_view label) {
    if (orbisk::TextLabel* l = text.Get()) l->SetText(label);
}

std::string_view UI_FloatingText::Shown() const {
    const orbisk::TextLabel* l = text.Get();
    return l ? std::string_view(l->Text()) : std::string_view();
}
