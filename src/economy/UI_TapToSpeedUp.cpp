#include "economy/UI_TapToSpeedUp.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "platform/engine/Engine.h"

namespace {
constexpr float kShrinkSeconds = 0.2f;
constexpr float kPopSeconds = 0.3f;
} // namespace

bool UI_TapToSpeedUp::Wanted() const {
    const LineManager* lines = LineManager::instance.Get();
    if (!lines || heldBack_) return false;
    for (const auto& ref : lines->GetLines())
        if (const Line* line = ref.Get(); line && line->RunColourIndex()) return true;
    return false;
}

bool UI_TapToSpeedUp::Shown() const {
    const orbisk::SceneObject* o = root.Object();
    return o && o->ActiveSelf() && !shrinking_;
}

void UI_TapToSpeedUp::OnStart() {
    // A level that starts without a paying line starts without the hint, not with a hint that shrinks.
    if (LineManager::instance.Get() && !Wanted()) Deactivate();
}

void UI_TapToSpeedUp::OnUpdate() {
    // Only a merge board decides; elsewhere the hint is shown or hidden by its level.
    if (!LineManager::instance.Get() || !root) return;
    const bool pays = Wanted();
    if (!pays && Shown()) Shrink();
    if (pays && !Shown() && !waiting_) Reveal();
}

void UI_TapToSpeedUp::Hide() {
    Shrink();
    waiting_ = true;
    revealCor.Stop();
    revealCor = StartRoutine(CallToReveal());
}

void UI_TapToSpeedUp::Shrink() {
    if (!root || !root.Object()->ActiveSelf() || shrinking_) return;
    shrinking_ = true;
    scaling_.Kill();
    scaling_ = GetEngine()
                   .GetTweens()
                   .Scale(*root.Object(), orbisk::Vec3::Zero(), kShrinkSeconds)
                   .OnComplete(orbisk::Callback::Of<&UI_TapToSpeedUp::Deactivate>(*this));
}

void UI_TapToSpeedUp::Deactivate() {
    shrinking_ = false;
    if (orbisk::Transform* t = root.Get()) t->SetLocalScale(orbisk::Vec3::Zero());
    root.SetActive(false);
}

orbisk::Routine UI_TapToSpeedUp::CallToReveal() {
    co_await orbisk::WaitSeconds{kAwayAfterPress};
    waiting_ = false;
    // Without lines nobody else brings it back; on a board, only when a tap pays.
    if (!LineManager::instance.Get() || Wanted()) Reveal();
}

void UI_TapToSpeedUp::Reveal() {
    if (!root) return;
    scaling_.Kill();
    shrinking_ = false;
    root.SetActive(true);
    scaling_ = GetEngine().GetTweens().Scale(*root.Object(), orbisk::Vec3::One(), kPopSeconds);
}
