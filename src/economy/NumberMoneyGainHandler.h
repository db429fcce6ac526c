#pragma once
// The global pulse that all lines pay to. Its phase advances by game time x
// speed and |sin(phase)| goes to every slot and line each frame; every zero
// of the pulse (a whole multiple of pi of phase) is a beat, one payout round
// for every line that pays. Beats are counted from the phase's path over the
// frame, not from the value the frame happens to land on, so what the pulse
// pays depends on game time alone, never on the frame rate.
//
// A tap hurries the next beat: the pulse waits where it stands while the
// tap's bounce plays, and as the bounce ends it skips one whole beat ahead,
// which pays that beat at once, and swings on from the same point (|sin|
// repeats every beat, so nothing on the board jumps). Nothing the pulse had
// come toward its next beat is lost, so a tap pays a round for a fifth of a
// beat's wait, and more taps never pay less than fewer. The hold is timed in
// game time too. The speed comes from the speed table by the speed upgrade's
// rank.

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

    /// The pulse phase within the current beat, in [0, pi).
    double globalIncrease = 0;
    /// The last pulse value, in [0, 1].
    float temp = 0;

    /// Level wiring: registers, sets the speed from the table by the saved rank, and reads it back.
    void Init();
    /// speed := the table's entry for the rank (saved).
    void UpdateSpeed();
    void Tap(float bounceSeconds) override;

    /// True while a tap's bounce holds the pulse.
    bool Holding() const { return holding_; }
    /// A tap waits for the running bounce to end.
    bool TapKept() const { return keptSeconds_ > 0; }

    void OnStart() override;
    void OnUpdate() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    /// Works the pulse out up to game time `to`: the phase, the beats it passed and the holds that ended.
    void AdvanceTo(double to);
    /// Each whole beat in the phase becomes a round owed; the phase keeps what is left of a beat.
    void CountBeats();
    /// A hold from game time `from` for `seconds`; the board plays its bounce at the next look.
    void StartHold(double from, float seconds);
    /// The board bounces for the hold that just started, coming back to the pulse's pose.
    void PlayBounce();

    // The game time the pulse has been worked out to.
    double time_ = 0;
    // Rounds (beats) the pulse owes every paying line since they were last paid.
    int roundsDue_ = 0;
    // A tap's hold: until when, and the bounce length of a tap kept for after it (0: none).
    bool holding_ = false;
    double holdUntil_ = 0;
    float keptSeconds_ = 0;
    // A hold started that the board has not bounced for yet.
    bool bounceDue_ = false;
    std::vector<unsigned char> paying_;
};
