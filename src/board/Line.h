#pragma once
// A row of slots. The pieces that stand side by side from the line's first
// slot read as one number; the line derives from its full slots the
// outlined run (with end caps), the connected run that pays and pulses, the
// colour of every piece and the group dots, and answers the free-space
// queries used to insert a dropped piece between others. It also keeps
// its multiplier point after the last unlocked slot (or, when the level
// gives it a home, in a column of its own past the line's last slot) and its
// payout text point over the middle of the number.

#include "board/TapBounce.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"
#include "platform/time/Routine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbisk {
class MeshRenderer;
class TextLabel;
} // namespace orbisk
namespace Tavel::Cref {
class CrefINT;
}
class LinePayout;
class PayoutReport;
class NumberColors;
class PlacementPoint;

/// One line of the board.
class Line : public orbisk::Component {
public:
    // Authored.
    /// The slots from left to right; position 0 holds the leading digit.
    std::vector<orbisk::Ref<PlacementPoint>> placementPoints;
    /// Where payments go (the economy's money gainer, handed in by the level builder).
    orbisk::Ref<LinePayout> moneyGainer;
    /// Hears of every payout: the level's conveyor object spawner (handed in by the level builder).
    orbisk::Ref<PayoutReport> conveyorObjectSpawer;
    float multiplier = 2.0f;
    /// The lead bonus: a full line whose first piece is of this level or higher pays once more
    /// for each level from there on top of its multiplier (at 4, a full line led by a 6 pays
    /// multiplier x 4). 0: no bonus. It is what makes merging up a line's leading piece pay.
    int leadBonusFrom = 0;
    /// The full line's factor the lead bonus adds (1 without one).
    double LeadFactor() const;
    /// Rewrites the multiplier disc's label when what a full line pays changed.
    void RefreshMultiplierLabel();
    orbisk::Ref<orbisk::TextLabel> text;
    orbisk::TransformRef dollarRoot;
    orbisk::TransformRef floatingTextSpawnPoint;
    orbisk::TransformRef multiplierPointRoot;
    orbisk::TransformRef multiplierMeshRoot;
    /// When set, the multiplier point rests here for good: it neither follows the last opened
    /// slot nor snaps behind a complete run, and locked slots keep their places in the row.
    orbisk::TransformRef multiplierPointHome;
    orbisk::TransformRef root;
    orbisk::TransformRef canvas;
    int defaultPlacementPointCount = 3;
    orbisk::Ref<orbisk::MeshRenderer> dollarMeshRenderer;
    orbisk::Ref<orbisk::MeshRenderer> multiplierMeshRenderer;
    Tavel::Cref::CrefINT* roundsToEarnMoney = nullptr;
    /// How far the multiplier label rises at the peak of a pulse or a tap bounce.
    orbisk::Vec3 canvasLift{0, 1, 0};

    LinePayout* GetMoneyGainer() const { return moneyGainer.Get(); }
    std::size_t SlotCount() const { return placementPoints.size(); }
    PlacementPoint* Slot(std::size_t i) const { return placementPoints[i].Get(); }

    // Fullness and free-space queries (pure reads).
    /// No slot is both empty and unlocked.
    bool IsAllFull() const;
    /// Every unlocked slot is full, at least the default count, a leading zero not counted.
    bool IsAllUnlockedPointsFull() const;
    /// Some slot at or right of `point` is empty and unlocked.
    bool HaveSpaceRightOfThis(const PlacementPoint* point) const;
    /// Some slot at or left of `point` is empty (locks not looked at).
    bool HaveSpaceLeftOfThis(const PlacementPoint* point) const;
    /// The full run from `point` to the right, rightmost first, into `run` (emptied first; a kept
    /// list, so that a drop allocates nothing).
    void GetFullsAfterThis(const PlacementPoint* point, std::vector<PlacementPoint*>& run) const;
    /// The full run from `point` to the left, leftmost first, into `run` (emptied first).
    void GetFullsLeftOfThis(const PlacementPoint* point, std::vector<PlacementPoint*>& run) const;
    /// Consecutive full slots from position 0.
    int GetConnectedCount() const;
    bool IsAnyPlacementPointFull() const;
    /// The full, connected slot with the highest position, or null.
    PlacementPoint* GetLastFullPlacementPoint() const;
    /// Highest position of an unlocked slot; 0 when none is.
    int GetMaxUnlockedColumn() const;

    // Passes.
    /// Outline pass: end caps on the first run of full slots, markers elsewhere.
    void CheckConnectivityOfPlacementPoints();
    /// Connection pass: the full prefix joins the connected run unless it leads with a zero.
    void UpdateConnections();
    /// Colour pass: the connected run wears the colour of its length, the rest `disabled`.
    void CheckForColor();
    /// Dot pass: group dots every three digits from the right.
    void UpdateDots();
    /// Reveals the first slot's buy button when it is still locked.
    void CheckFirstPlacementPointForUnlock();
    void OffsetRoot(int dotcount);

    // Income.
    /// The beats the pulse counted for this line since it last paid: a payout round each.
    void PayRounds(int rounds);
    /// One payout round; every `roundsToEarnMoney` rounds the line pays.
    void TryGainMoney();
    /// What the line pays now: the number it spells, times the multiplier when complete.
    double CalculateMoneyGain() const;
    /// 10 to the number of consecutive full slots right after position `index`.
    std::uint64_t GetHowManyIsFullAfterThis(int index) const;
    /// Pulse visuals of the dollar mark (and of the multiplier while complete).
    void LerpSize(float alpha);
    /// Tap bounce of the line and its connected slots, back to the pose of pulse value `pulse`; a bounce
    /// already playing starts over. The tap's rounds are the pulse's to pay.
    void ClickMovement(float pulse);

    // Multiplier point and payout text point.
    /// True when the line has a connected run; recolours the dollar mark.
    bool IsAnyPlacementPointFullAndConnected();
    void UpdateMultiplierPointTransform();
    void UpdateMultiplierPointPos();
    orbisk::Vec3 CalculateMultiplierPointPos() const;
    void CheckMultiplierColor();
    void MoveSnapMultiplierRoot();
    void UpdatePositionOfFloatingTextSpawn();

    // Read-outs for the state dump.
    /// Length of the outlined run (the first run of full slots).
    int OutlinedCount() const;
    /// Digits of the connected run ("123"), empty without one.
    std::string RunDigits() const;
    /// Index into the palette that the connected run wears, or none.
    std::optional<int> RunColourIndex() const;
    int DotCount() const { return dotCount; }
    /// The multiplier label's text, "X2".
    const std::string& MultiplierLabel() const { return multiplierLabel; }
    /// Payout rounds counted toward the next payment.
    int CurrentRoundToEarnMoney() const { return currentRoundToEarnMoney; }

    void OnCreate() override;
    void OnStart() override;

private:
    /// The number colours of the current level, or null.
    static const NumberColors* Palette();
    bool LeadsWithZero() const;
    int PositionOf(const PlacementPoint* point) const;
    orbisk::Routine SnapMultiplierRoot();
    void DollarEnded();

    int currentRoundToEarnMoney = 0;
    // Tap bounce.
    bool isClicking = false;
    TapBounce dollarBounce_;
    TapBounce multiplierBounce_;
    TapBounce canvasBounce_;
    orbisk::Vec3 defaultCanvasPos;
    // Multiplier point.
    orbisk::Vec3 lastPosOfMultiplierRoot;
    orbisk::RoutineHandle moveSnapMultiplierCorRef;
    bool isStart = false;
    int dotCount = 0;
    std::string multiplierLabel;
};
