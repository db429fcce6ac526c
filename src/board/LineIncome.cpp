// Line income: the payout rounds the pulse counts for the line (its beats
// and taps), the payment (the number the run spells, times the multiplier
// when complete), the pulse visuals and the tap bounce.

#include "board/Line.h"

#include "board/LinePayout.h"
#include "board/PayoutReport.h"
#include "board/PlacementPoint.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/format/Rounding.h"
#include <algorithm>

using orbisk::Vec3;

namespace {

// Payments are rounded to cents.
constexpr int kPaymentDecimals = 2;
// Pulse and tap bounce: the dollar mark and multiplier disc stretch up to this scale
// (the multiplier label rises by the line's canvasLift).
constexpr Vec3 kBouncePeak{1, 2.5f, 1};

} // namespace

void Line::PayRounds(int rounds) {
    for (int i = 0; i < rounds; ++i) TryGainMoney();
}

void Line::TryGainMoney() {
    ++currentRoundToEarnMoney;
    const int rounds = roundsToEarnMoney ? roundsToEarnMoney->Value() : 1;
    if (currentRoundToEarnMoney < rounds) return;
    currentRoundToEarnMoney = 0;
    if (LinePayout* gainer = moneyGainer.Get()) gainer->GainMoney(CalculateMoneyGain());
    if (PayoutReport* spawner = conveyorObjectSpawer.Get()) spawner->SpawnObject();
}

std::uint64_t Line::GetHowManyIsFullAfterThis(int index) const {
    std::uint64_t power = 1;
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < placementPoints.size(); ++i) {
        const PlacementPoint* p = placementPoints[i].Get();
        if (!p || !p->IsFull()) break;
        power *= 10;
    }
    return power;
}

double Line::CalculateMoneyGain() const {
    double sum = 0;
    for (std::size_t i = 0; i < placementPoints.size(); ++i) {
        const PlacementPoint* p = placementPoints[i].Get();
        if (p && p->IsFull() && p->haveConnection) {
            sum += static_cast<double>(p->GetLevel()) *
                   static_cast<double>(GetHowManyIsFullAfterThis(static_cast<int>(i)));
        } else if (sum >= 1) {
            break;
        }
    }
    if (IsAllUnlockedPointsFull()) sum *= static_cast<double>(multiplier) * LeadFactor();
    return orbisk::RoundHalfEven(sum, kPaymentDecimals);
}

double Line::LeadFactor() const {
    if (leadBonusFrom <= 0 || placementPoints.empty()) return 1.0;
    const PlacementPoint* lead = placementPoints.front().Get();
    if (!lead || !lead->IsFull() || !lead->haveConnection) return 1.0;
    const int level = lead->GetLevel();
    return level >= leadBonusFrom ? static_cast<double>(level - leadBonusFrom + 2) : 1.0;
}

void Line::LerpSize(float alpha) {
    if (isClicking) return;
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (dollarRoot) dollarRoot->SetLocalScale(orbisk::Lerp(Vec3::One(), kBouncePeak, a));
    if (IsAllUnlockedPointsFull()) {
        if (canvas)
            canvas->SetLocalPosition(orbisk::Lerp(defaultCanvasPos, defaultCanvasPos + canvasLift, a));
        if (multiplierMeshRoot) multiplierMeshRoot->SetLocalScale(orbisk::Lerp(Vec3::One(), kBouncePeak, a));
    }
}

void Line::ClickMovement(float pulse) {
    if (!IsAnyPlacementPointFullAndConnected()) return;
    for (const auto& ref : placementPoints)
        if (PlacementPoint* p = ref.Get(); p && p->IsFull() && p->haveConnection) p->ClickMovement(pulse);
    isClicking = true;
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    // Each part comes back to where the pulse will have it when it swings on, as LerpSize would put it.
    const float a = std::clamp(pulse, 0.0f, 1.0f);
    dollarBounce_.Play(tweens, dollarRoot, TapBounce::Motion::Scale, kBouncePeak,
                       orbisk::Lerp(Vec3::One(), kBouncePeak, a),
                       orbisk::Callback::Of<&Line::DollarEnded>(*this));
    if (!IsAllUnlockedPointsFull()) return;
    if (multiplierMeshRoot)
        multiplierBounce_.Play(tweens, multiplierMeshRoot, TapBounce::Motion::Scale, kBouncePeak,
                               orbisk::Lerp(Vec3::One(), kBouncePeak, a), {});
    if (canvas)
        canvasBounce_.Play(tweens, canvas, TapBounce::Motion::LocalMove, defaultCanvasPos + canvasLift,
                           orbisk::Lerp(defaultCanvasPos, defaultCanvasPos + canvasLift, a), {});
}

void Line::DollarEnded() { isClicking = false; }
