#include "board/LineManager.h"

#include "board/Line.h"
#include "board/TapTiming.h"

#include <algorithm>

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
    for (auto& line : lines)
        if (Line* l = line.Get(); l && l->IsAnyPlacementPointFull()) l->ClickMovement();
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

void LineManager::OnStart() { Invoke<&LineManager::CheckConnections>(0.1f); }

float LineManager::CurrentTapDuration() {
    const LineManager* manager = instance.Get();
    const TapTiming* timing = manager ? manager->tapTiming.Get() : nullptr;
    return timing ? timing->GetClickSpeed() : TapTiming::kDefaultTapDuration;
}
