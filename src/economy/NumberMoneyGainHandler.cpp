#include "economy/NumberMoneyGainHandler.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "cref/Crefs.h"
#include "economy/NumberSpeed.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A beat of the pulse: |sin(phase)| is zero at every whole multiple of pi.
constexpr double kBeat = std::numbers::pi;

} // namespace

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

void NumberMoneyGainHandler::OnStart() {
    // The pulse starts with the frame it is first seen in, as it always has.
    const orbisk::Clock& clock = GetEngine().GetClock();
    time_ = clock.Time() - static_cast<double>(clock.DeltaTime());
}

void NumberMoneyGainHandler::AdvanceTo(double to) {
    const double rate = currentSpeed ? std::max(0.0, static_cast<double>(currentSpeed->Value())) : 0.0;
    while (time_ < to) {
        if (holding_) {
            if (holdUntil_ > to) {
                time_ = to;
                return;
            }
            // The bounce is over: a whole beat ahead, at the same point of the swing.
            time_ = holdUntil_;
            holding_ = false;
            globalIncrease += kBeat;
            CountBeats();
            if (keptSeconds_ > 0) {
                StartHold(time_, keptSeconds_);
                keptSeconds_ = 0;
            }
            continue;
        }
        globalIncrease += (to - time_) * rate;
        time_ = to;
        CountBeats();
    }
}

void NumberMoneyGainHandler::CountBeats() {
    // Every whole beat the phase went past is a round, however long the frame was.
    const double beats = std::floor(globalIncrease / kBeat);
    if (beats <= 0) return;
    roundsDue_ += static_cast<int>(beats);
    globalIncrease -= beats * kBeat;
}

void NumberMoneyGainHandler::StartHold(double from, float seconds) {
    holding_ = true;
    holdUntil_ = from + static_cast<double>(seconds);
    bounceDue_ = true;
}

void NumberMoneyGainHandler::PlayBounce() {
    bounceDue_ = false;
    // The bounce comes back to the pose the pulse holds, which is the pose it goes on from one beat later.
    if (LineManager* board = LineManager::instance.Get())
        board->PlayTapBounce(static_cast<float>(std::fabs(std::sin(globalIncrease))));
}

void NumberMoneyGainHandler::Tap(float bounceSeconds) {
    // The tap lands at this frame's time; the pulse is first worked out to it, whichever runs first.
    AdvanceTo(GetEngine().GetClock().Time());
    if (!holding_) {
        StartHold(time_, bounceSeconds);
        PlayBounce();
    } else if (keptSeconds_ <= 0) {
        keptSeconds_ = bounceSeconds;
    }
}

void NumberMoneyGainHandler::OnUpdate() {
    if (lines.empty()) return;
    AdvanceTo(GetEngine().GetClock().Time());
    if (bounceDue_) PlayBounce();
    temp = static_cast<float>(std::fabs(std::sin(globalIncrease)));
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
    const int rounds = roundsDue_;
    roundsDue_ = 0;
    if (rounds == 0) return;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (Line* line = lines[i].Get(); line && paying_[i]) line->PayRounds(rounds);
}

std::span<const orbisk::Operation> NumberMoneyGainHandler::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&NumberMoneyGainHandler::UpdateSpeed>("UpdateSpeed")};
    return ops;
}
