#pragma once
// Earnings while away: when the game comes back after the player has been
// gone for a while, the board pays for the time away at a share of what it
// truly earns per second when nobody taps (every line's payment, one round
// each half-turn of the pulse, with the lasting factor of the stars; the
// income label's figure is an estimate of its own and is not used), up to a cap. The share, the cap, the
// shortest absence that pays and how often the last-seen time is saved are authored in game.json ("away").
//
// The last-seen time, a shared variable of whole seconds since 1970, is
// saved every few seconds of play, never every frame. The time since it is
// paid at the first frame of the game scene, and at any later save when the
// clock has jumped meanwhile (a page hidden for an hour, a laptop that
// slept). The money goes into the wallet at once and the panel only tells
// the player; the payment is one commit of the money and the time it is paid
// up to (MoneyComponent::BeginCommit), so a run killed between their writes
// neither loses it nor pays it twice, and no "still to collect" amount is
// ever saved for a restart to pay again. Only time past the latest last-seen
// time ever recorded pays: a clock that went back pays nothing and leaves the
// last-seen time where it was, so moving the clock back and forth pays the
// time once. One that jumped far forward pays the cap, and a first start (no
// last-seen time yet) pays nothing.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace Tavel::Cref {
class CrefFLOAT;
class CrefINT;
class CrefLONG;
} // namespace Tavel::Cref
class UI_AwayPanel;

/// The authored rule of earnings while away.
struct AwayRule {
    /// The shortest absence that pays, in seconds.
    double minimumSeconds = 0;
    /// The share of the income per second that the time away earns, from 0 to 1.
    double incomeFraction = 0;
    /// The longest absence paid for, in seconds.
    double capSeconds = 0;
    /// Seconds of play between two saves of the last-seen time.
    double saveEverySeconds = 0;
};

/// What one look at the clock found and paid.
struct AwayGrant {
    /// Seconds between the last-seen time and now; negative when the clock went back, 0 on a first start.
    double awaySeconds = 0;
    /// The seconds paid for: the time away up to the cap, or 0 below the shortest absence.
    double paidSeconds = 0;
    /// The board's income per second the payment is based on.
    double incomePerSecond = 0;
    /// The money paid, rounded to cents; never negative.
    double amount = 0;
};

/// Pays the board's earnings for the time the game was away and keeps the last-seen time.
class AwayEarnings : public orbisk::Component {
public:
    /// The authored rule.
    AwayRule rule;
    /// The latest time the game was seen running, in whole seconds since 1970; 0 before the first
    /// start. It never goes back, whatever the clock does.
    Tavel::Cref::CrefLONG* lastSeen = nullptr;
    /// The panel that tells the player what was paid.
    orbisk::Ref<UI_AwayPanel> panel;
    /// What the board's idle income is read from: the upgraded production speed, the rounds a
    /// payment takes and the lasting factor (each optional: no speed, no income; the others 1).
    Tavel::Cref::CrefFLOAT* speed = nullptr;
    Tavel::Cref::CrefINT* roundsToEarnMoney = nullptr;
    Tavel::Cref::CrefFLOAT* lastingMultiplier = nullptr;

    /// What the current board pays per second without taps.
    double IdleIncomePerSecond() const;

    /// What `rule` pays for an absence from `lastSeen` to `now` at `incomePerSecond`.
    static AwayGrant Compute(const AwayRule& rule, std::int64_t lastSeen, double now, double incomePerSecond);
    /// `now` as the last-seen time keeps it: whole seconds (rounded down), within the 64-bit range.
    static std::int64_t WholeSeconds(double now);

    /// The last look at the clock.
    const AwayGrant& LastGrant() const { return last_; }
    /// The money paid for time away during this run.
    double PaidThisRun() const { return paid_; }
    /// How often this run has looked at the clock (the first look is at the game scene's first frame).
    int Checks() const { return checks_; }
    /// Looks at the clock: pays for the time since the last-seen time and saves the later of the two.
    void CheckNow();

    /// The saved last-seen time comes back as soon as the game scene exists.
    void OnCreate() override;
    /// The first frame pays for the time the game was closed; later ones save every few seconds.
    void OnUpdate() override;

private:
    AwayGrant last_;
    double paid_ = 0;
    double sinceCheck_ = 0;
    int checks_ = 0;
    bool started_ = false;
};
