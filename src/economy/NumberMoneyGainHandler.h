#pragma once
// The global pulse that all lines pay to. Each frame its phase advances by
// frame time x speed and |sin(phase)| goes to every slot and line; the lines
// turn the pulse's zeros into payments. A tap bounce halts it at phase zero
// until the bounce ends. The speed comes from the speed table by the speed
// upgrade's rank.

#include "board/PulseControl.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Tavel::Cref {
class CrefFLOAT;
class CrefINT;
} // namespace Tavel::Cref
class Line;
class NumberSpeed;
class PlacementPoint;

/// Driver of the board's pulse.
class NumberMoneyGainHandler : public PulseControl {
public:
    /// The pulse handler of the current level.
    static inline orbisk::Ref<NumberMoneyGainHandler> instance;

    /// The upgraded production speed (saved).
    Tavel::Cref::CrefFLOAT* speed = nullptr;
    /// The speed the pulse runs at, in phase units per second.
    Tavel::Cref::CrefFLOAT* currentSpeed = nullptr;
    const NumberSpeed* speedList = nullptr;
    /// The speed-upgrade rank: index into the speed table.
    Tavel::Cref::CrefINT* speedUpgrade = nullptr;
    std::vector<orbisk::Ref<Line>> lines;
    std::vector<orbisk::Ref<PlacementPoint>> placementPoints;

    /// The pulse phase.
    float globalIncrease = 0;
    /// The last pulse value, in [0, 1].
    float temp = 0;
    /// The pulse runs while set.
    bool canUseTimer = true;

    /// Level wiring: registers, sets the speed from the table by the saved rank, and reads it back.
    void Init();
    /// speed := the table's entry for the rank (saved).
    void UpdateSpeed();
    /// Stops the pulse at phase zero.
    void StopTimer() override {
        globalIncrease = 0;
        canUseTimer = false;
    }
    /// Lets the pulse run on from where it stands.
    void ReEnableTimer() override { canUseTimer = true; }

    void OnUpdate() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    std::vector<unsigned char> paying_;
};
