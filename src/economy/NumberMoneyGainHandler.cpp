#include "economy/NumberMoneyGainHandler.h"

#include "board/Line.h"
#include "board/PlacementPoint.h"
#include "cref/Crefs.h"
#include "economy/NumberSpeed.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

void NumberMoneyGainHandler::Init() {
    instance = this;
    // Read before it is written: a damaged save is set aside and named, not silently
    // overwritten. The speed then follows the rank, as it always does.
    if (speed) speed->LoadValue();
    UpdateSpeed();
}

void NumberMoneyGainHandler::UpdateSpeed() {
    if (!speed || !speedList || speedList->speed.empty() || !speedUpgrade) return;
    // The level data keeps the rank inside the table; a hand-edited save may
    // not, and then the nearest end of the table applies instead of nothing.
    const int rank = std::clamp(speedUpgrade->Value(), 0, static_cast<int>(speedList->speed.size()) - 1);
    speed->SetValue(speedList->speed[static_cast<std::size_t>(rank)]);
    speed->SaveValue();
}

void NumberMoneyGainHandler::OnUpdate() {
    if (!canUseTimer || lines.empty()) return;
    const float rate = currentSpeed ? currentSpeed->Value() : 0.0f;
    globalIncrease += GetEngine().GetClock().DeltaTime() * rate;
    temp = std::fabs(std::sin(globalIncrease));
    const float p = temp;
    for (auto& ref : placementPoints)
        if (PlacementPoint* slot = ref.Get()) slot->LerpSize(p);
    // Whether a line pays is asked once a frame (the question also recolours its dollar mark);
    // the answer cannot change between the two passes, which only scale and pay.
    paying_.resize(lines.size()); // sized once: the board's lines do not change during play
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line* line = lines[i].Get();
        paying_[i] = line && line->IsAnyPlacementPointFullAndConnected();
        if (line) line->LerpSize(paying_[i] ? p : 0.0f);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (Line* line = lines[i].Get(); line && paying_[i]) line->UpdateMoneyGain(p);
}

std::span<const orbisk::Operation> NumberMoneyGainHandler::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&NumberMoneyGainHandler::UpdateSpeed>("UpdateSpeed")};
    return ops;
}
