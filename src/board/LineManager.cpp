#include "board/LineManager.h"

#include "board/Line.h"
#include "board/PlacementPoint.h"
#include "board/PulseControl.h"
#include "board/TapBounce.h"
#include "board/TapTiming.h"

#include <algorithm>
#include <cmath>

void LineManager::CheckAllForColor() {
    for (auto& line : lines)
        if (Line* l = line.Get()) l->CheckForColor();
}

void LineManager::CheckConnections() {
    for (auto& line : lines)
        if (Line* l = line.Get()) {
            l->UpdateConnections();
            l->CheckMultiplierColor();
        }
}

void LineManager::CheckLetters() {
    for (auto& line : lines)
        if (Line* l = line.Get()) l->UpdateDots();
}

void LineManager::UpdatePositionsOfTextSpawns() {
    for (auto& line : lines)
        if (Line* l = line.Get(); l && l->IsAnyPlacementPointFull()) l->UpdatePositionOfFloatingTextSpawn();
}

void LineManager::RunBoardRefresh() {
    CheckAllForColor();
    CheckConnections();
    CheckLetters();
    UpdatePositionsOfTextSpawns();
}

void LineManager::OnClick() {
    bool bounces = false;
    for (auto& line : lines)
        if (Line* l = line.Get(); l && l->IsAnyPlacementPointFull())
            bounces = l->IsAnyPlacementPointFullAndConnected() || bounces;
    if (!bounces) return;
    if (PulseControl* pulse = pulseControl.Get())
        pulse->Tap(CurrentTapBounceSeconds());
    else
        PlayTapBounce(0);
}

void LineManager::PlayTapBounce(float pulse) {
    for (auto& line : lines)
        if (Line* l = line.Get(); l && l->IsAnyPlacementPointFull()) l->ClickMovement(pulse);
}

double LineManager::GetTotalGainMoney() const {
    double total = 0;
    for (const auto& line : lines)
        if (const Line* l = line.Get()) total += l->CalculateMoneyGain();
    return total;
}

int LineManager::GetMaxUnlockedColumnCount() const {
    int column = 0;
    for (const auto& line : lines)
        if (const Line* l = line.Get()) column = std::max(column, l->GetMaxUnlockedColumn());
    return column;
}

orbisk::Vec3 LineManager::RisingTextPointNear(orbisk::Vec3 near) const {
    const Line* nearest = nullptr;
    float best = 0;
    for (const auto& ref : lines) {
        const Line* l = ref.Get();
        if (!l || !l->floatingTextSpawnPoint) continue;
        const float depth = std::fabs(l->GetTransform().Position().z - near.z);
        if (!nearest || depth < best) {
            nearest = l;
            best = depth;
        }
    }
    if (!nearest) return near;
    orbisk::Vec3 at = nearest->floatingTextSpawnPoint->Position();
    const PlacementPoint* first = nearest->SlotCount() > 0 ? nearest->Slot(0) : nullptr;
    const PlacementPoint* last = nearest->SlotCount() > 0 ? nearest->Slot(nearest->SlotCount() - 1) : nullptr;
    at.x = near.x;
    if (first && last)
        at.x = std::clamp(near.x, first->GetTransform().Position().x, last->GetTransform().Position().x);
    return at;
}

void LineManager::OnStart() { Invoke<&LineManager::CheckConnections>(0.1f); }

float LineManager::CurrentTapDuration() {
    const LineManager* manager = instance.Get();
    const TapTiming* timing = manager ? manager->tapTiming.Get() : nullptr;
    return timing ? timing->GetClickSpeed() : TapTiming::kDefaultTapDuration;
}

float LineManager::CurrentTapBounceSeconds() { return TapBounce::Seconds(CurrentTapDuration()); }
