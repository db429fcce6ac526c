/*
 * Retires two pieces and puts one a level higher in the slot the ground piece held. Merge starts
 * both retirements through Number::MergeMovement, then gets the successor from NumberManager,
 * seats it and raises onMerged. Levels are not compared here: the carried piece's level decides
 * the result, so the caller must pair equal pieces.
 */
#include "numbers/MergeHandler.h"

#include "board/PlacementPoint.h"
#include "effects/GameSounds.h"
#include "effects/Heptic.h"
#include "input/Draggable.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleBurst.h"

void MergeHandler::Merge(Number* numberOnHand, Number* numberOnGround) {
    if (!numberOnHand || !numberOnGround) return;
    if (Draggable* d = numberOnGround->GetDraggable()) d->Disable();
    if (Draggable* d = numberOnHand->GetDraggable()) d->Disable();
    // Read before MergeMovement, which clears the ground piece's slot reference; read later it
    // would be null and no new piece would be made.
    PlacementPoint* slot = numberOnGround->GetCurrentPlacementPoint();
    GetEngine().GetTweens().Move(numberOnHand->Owner(), numberOnGround->GetTransform().Position(), 0.2f);
    numberOnHand->InvokeOnPlaced();
    numberOnHand->MergeMovement();
    numberOnGround->MergeMovement();
    if (!slot) return;
    slot->SetEmpty();
    NumberManager* numbers = NumberManager::instance.Get();
    // Two 3s ask for a 4. Past the last template this is null, and onMerged stays silent.
    Number* merged =
        numbers ? numbers->SpawnNumber(slot->GetNumberParent(), numberOnHand->GetLevel() + 1, true) : nullptr;
    if (!merged) return;
    if (mergeParticle) {
        orbisk::SceneObject& burst = GetScene().Instantiate(mergeParticle);
        burst.GetTransform().SetPosition(merged->GetTransform().Position() + orbisk::Vec3{0, 1, 0});
        if (auto* particles = burst.GetComponent<orbisk::ParticleBurst>()) particles->Emit();
    }
    slot->Occupy(merged, true);
    onMerged.Invoke();
    // The higher the piece it made, the higher the merge rings.
    Tavel::Genericsystems::GameSounds::PlayMerge(merged->GetLevel());
    Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::SoftImpact);
}
