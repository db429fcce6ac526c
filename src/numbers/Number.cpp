/*
 * Runs one piece from waking to retirement: its slot, colours, hover motion and merge animation. A
 * slot is recorded through SetPlacementPoint first, and MoveToPlacementPoint then flies to
 * whatever is recorded. Hover effects keep a tween or routine handle, so a repeated call replaces
 * the running one. MergeMovement chains a swell and a shrink before giving the piece back to
 * NumberManager, and StartAsNew resets it for its next use.
 */
#include "numbers/Number.h"

#include "board/PlacementPoint.h"
#include "input/Draggable.h"
#include "numbers/NumberColors.h"
#include "numbers/NumberManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/TextLabel.h"

#include <string>

using orbisk::Vec3;

namespace {
constexpr float kHoverSlide = 0.25f;
constexpr float kHoverSlideSeconds = 0.3f;
constexpr float kHoverLinger = 0.1f;
// A refused drop: a quick "no" about the piece's up axis, seen from above as a wiggle.
constexpr Vec3 kShakeDegrees{0, 24, 0};
constexpr float kShakeSeconds = 0.4f;
constexpr int kShakeSwingsPerSecond = 12;
} // namespace

void Number::OnCreate() {
    // The flag keeps the first reading, taken before OnStart recolours the body, so a reused piece
    // waking again cannot record a colour from play.
    if (madeColorKnown_ || meshRenderers.empty()) return;
    if (const orbisk::MeshRenderer* body = meshRenderers.front().Get()) {
        madeColor_ = body->GetColor();
        madeColorKnown_ = true;
    }
}

// The renewals must come first: a new life leaves references to the piece's parts empty, and the
// steps below reach the label, meshes and light through them.
void Number::StartAsNew(int newLevel) {
    // The piece's parts point at each other; they follow each other into the new life.
    draggable.Renew();
    for (auto& renderer : meshRenderers) renderer.Renew();
    numberMeshRenderer.Renew();
    dotRoot.Renew();
    meshRoot.Renew();
    lightRoot.Renew();
    offsetForDot.Renew();
    digitLabel.Renew();
    if (Draggable* d = draggable.Get()) d->StartAsNew();

    level = newLevel;
    // Short enough to stay inside the strings' own storage: no allocation.
    Owner().SetName("Number " + std::to_string(newLevel));
    if (orbisk::TextLabel* digit = digitLabel.Get()) digit->SetText(std::to_string(newLevel));
    onPlaced.Clear();
    currentPlacementPoint = nullptr;
    // These handles belong to the previous life, whose routines and tweens ended when the piece
    // was put away, so they are dropped rather than stopped.
    resetMeshLocalPosCorRef = {};
    lightHideCorRef = {};
    meshSlide_ = {};
    shake_ = {};

    orbisk::Transform& t = GetTransform();
    t.SetLocalPosition(Vec3::Zero());
    t.SetLocalRotation(orbisk::Quat::Identity());
    t.SetLocalScale(Vec3::One());
    if (orbisk::Transform* mesh = meshRoot.Get()) {
        mesh->SetLocalPosition(Vec3::Zero());
        mesh->SetLocalRotation(orbisk::Quat::Identity());
        mesh->SetLocalScale(Vec3::One());
    }
    HideDot();
    lightRoot.SetActive(false);

    // Before a piece first wakes no colour is recorded, and its meshes still wear the template's
    // own.
    if (madeColorKnown_)
        for (auto& renderer : meshRenderers)
            if (orbisk::MeshRenderer* r = renderer.Get()) r->SetColor(madeColor_);
    currentColor_ = orbisk::Color::White();
}

void Number::SetPlacementPoint(PlacementPoint* point) {
    // Listeners of onPlaced still see the slot the piece came from.
    if (point && point->GetPointType() == PlacementPointType::normal) onPlaced.Invoke();
    currentPlacementPoint = point;
    if (point && point->GetPointType() == PlacementPointType::table) ResetToDefaultColor();
}

void Number::MoveToPlacementPoint() {
    PlacementPoint* slot = currentPlacementPoint.Get();
    orbisk::Transform* holder = slot ? slot->GetNumberParent() : nullptr;
    if (!holder) return;
    // Keeps the world pose while changing parent, so the piece does not jump; the local tweens
    // then carry it to the holder's origin.
    GetTransform().SetParent(holder, true);
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    tweens.LocalMove(Owner(), Vec3::Zero(), 0.1f);
    tweens.Rotate(Owner(), Vec3::Zero(), 0.08f);
}

void Number::DestroyInTime(float delay) {
    if (NumberManager* numbers = NumberManager::instance.Get()) return numbers->PutAwayAfter(*this, delay);
    GetScene().DestroyAfter(Owner(), delay);
}

void Number::ChangeNumberColor(orbisk::Color color) {
    currentColor_ = color;
    for (auto& renderer : meshRenderers)
        if (orbisk::MeshRenderer* r = renderer.Get()) r->SetColor(color);
    if (orbisk::MeshRenderer* digit = numberMeshRenderer.Get()) digit->SetColor(color);
}

void Number::ResetToDefaultColor() {
    NumberManager* manager = NumberManager::instance.Get();
    const NumberColors* palette = manager ? manager->GetNumberColors() : nullptr;
    if (!palette) return;
    if (!palette->levelAccents.empty()) {
        const std::size_t last = palette->levelAccents.size() - 1;
        // Clamps the level into the list: with five accents, level 7 wears entry 4 and a negative
        // level wears entry 0.
        return ChangeNumberColor(
            palette->levelAccents[std::min(static_cast<std::size_t>(std::max(level, 0)), last)]);
    }
    if (!palette->colors.empty()) ChangeNumberColor(palette->colors[0]);
}

void Number::SlideMeshTo(float x) {
    // A hover renews the slide every frame: restart it rather than stacking tweens.
    meshSlide_.Kill();
    if (meshRoot)
        meshSlide_ = GetEngine().GetTweens().LocalMove(*meshRoot.Object(), {x, 0, 0}, kHoverSlideSeconds);
    // Each call restarts the countdown to the return. A lone call slides for about 0.1 s of its
    // 0.3 s before the return replaces it.
    StartResetMeshLocalPosCor();
}

void Number::LerpMeshToRight() { SlideMeshTo(kHoverSlide); }
void Number::LerpMeshToLeft() { SlideMeshTo(-kHoverSlide); }

void Number::ResetMeshLocalPos() {
    meshSlide_.Kill();
    if (meshRoot)
        meshSlide_ = GetEngine().GetTweens().LocalMove(*meshRoot.Object(), Vec3::Zero(), kHoverSlideSeconds);
}

void Number::StartResetMeshLocalPosCor() {
    resetMeshLocalPosCorRef.Stop();
    resetMeshLocalPosCorRef = StartRoutine(ResetMeshLocalPosCor());
}

orbisk::Routine Number::ResetMeshLocalPosCor() {
    co_await orbisk::WaitSeconds{kHoverLinger};
    ResetMeshLocalPos();
    resetMeshLocalPosCorRef = {};
}

void Number::RevealLight() {
    lightRoot.SetActive(true);
    HideLight();
}

void Number::HideLight() {
    // Without this stop, an older countdown would switch the light off while the piece is still
    // hovered.
    lightHideCorRef.Stop();
    lightHideCorRef = StartRoutine(LightHideCor());
}

orbisk::Routine Number::LightHideCor() {
    co_await orbisk::WaitSeconds{kHoverLinger};
    lightRoot.SetActive(false);
}

void Number::Shake() {
    if (!meshRoot) return;
    // A shake still running finishes first, so the next one swings about the rest pose.
    shake_.Kill(true);
    shake_ = GetEngine().GetTweens().PunchRotation(*meshRoot.Object(), kShakeDegrees, kShakeSeconds,
                                                   kShakeSwingsPerSecond);
}

void Number::MergeMovement() {
    if (Draggable* d = draggable.Get()) d->Disable();
    if (PlacementPoint* slot = currentPlacementPoint.Get()) {
        // Letting go now matters: DestroyNumber empties whatever slot the piece still holds, and
        // by then the merged piece may stand there.
        slot->SetEmpty();
        currentPlacementPoint = nullptr;
    }
    // The 0.2 s delay lets the carried piece finish its flight in MergeHandler::Merge. With 0.15 s
    // each for swell and shrink, the piece retires about 0.5 s after the call.
    GetEngine()
        .GetTweens()
        .Scale(Owner(), Vec3::One() * 1.25f, 0.15f)
        .SetDelay(0.2f)
        .OnComplete(orbisk::Callback::Of<&Number::MergeSwelled>(*this));
}

void Number::MergeSwelled() {
    GetEngine()
        .GetTweens()
        .Scale(Owner(), Vec3::One(), 0.15f)
        .OnComplete(orbisk::Callback::Of<&Number::MergeShrunk>(*this));
}

void Number::MergeShrunk() {
    GetTransform().SetLocalScale(Vec3::One());
    if (NumberManager* numbers = NumberManager::instance.Get()) numbers->DestroyNumber(this);
}
