#pragma once
// The registry of the board's lines; it runs the board-wide passes. After
// every change of a line slot the board refresh runs: colours, connections
// (with each line's multiplier check), group dots, payout text points.

#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <vector>

namespace orbisk {
class Camera;
}
class Line;
class PulseControl;
class TapTiming;

/// Where a rising text goes: it starts at `from` and moves to `to`, both in the plane it lies in.
struct RisingTextLane {
    orbisk::Vec3 from;
    orbisk::Vec3 to;
    /// False when the lane is narrower than the text: it then stands in the middle and touches both lines.
    bool fits = true;
};

/// Every line of the board.
class LineManager : public orbisk::Component {
public:
    /// The line registry of the current level.
    static inline orbisk::Ref<LineManager> instance;

    /// Every line, authored.
    std::vector<orbisk::Ref<Line>> lines;
    const std::vector<orbisk::Ref<Line>>& GetLines() const { return lines; }
    /// How long a tap bounce plays (the economy's tap speed, handed in by the level builder).
    orbisk::Ref<TapTiming> tapTiming;
    /// The global pulse, which times and pays the taps (handed in by the level builder).
    orbisk::Ref<PulseControl> pulseControl;
    /// The game camera, for keeping rising texts off the pieces as it sees them (handed in by the
    /// level builder); without one the lane is reckoned as seen from straight above.
    orbisk::Ref<orbisk::Camera> camera;
    /// Half the height and half the depth of a piece, which stands centred on its slot.
    float pieceHalfHeight = 0.275f;
    float pieceHalfDepth = 0.475f;
    /// How tall a piece stands at the top of its pulse and of a tap's bounce, in its heights (the
    /// slots' `scaleMax`); it stretches about its middle, up and down.
    float pieceStretch = 2.5f;
    /// The depth between the top line and the far edge of the board's text room above it.
    float topLaneSpacing = 2.1f;
    /// How far a rising text moves along its lane when the lane has room, world units.
    float laneTravel = 1.0f;

    /// Registers this registry during the level wiring.
    void Init() { instance = this; }

    /// Colour pass on every line.
    void CheckAllForColor();
    /// Connection pass, then the multiplier check, line by line.
    void CheckConnections();
    /// Dot pass on every line.
    void CheckLetters();
    /// Keeps the payout text point over the number of every line that holds a piece.
    void UpdatePositionsOfTextSpawns();
    /// The four passes of the board refresh, in their fixed order.
    void RunBoardRefresh();
    /// A press of the screen: a tap for the pulse when some line has a connected run (a board that pays
    /// nothing does not bounce). The pulse answers with PlayTapBounce, now or after the running bounce.
    void OnClick();
    /// Every line with a connected run plays its tap bounce, back to the pose of pulse value `pulse`.
    void PlayTapBounce(float pulse);
    /// The tap duration of the current level (half a second without one).
    static float CurrentTapDuration();
    /// How long a tap bounce plays at the current tap duration.
    static float CurrentTapBounceSeconds();
    /// What one payment of every line would pay now.
    double GetTotalGainMoney() const;
    /// Highest unlocked position over all lines, 0 when none.
    int GetMaxUnlockedColumnCount() const;
    /// Where a rising text about world point `near` starts (a refused drop's "Cant Merge"): in the
    /// payout text lane of the line nearest in depth, at the x of `near` kept over that line's slots;
    /// `near` itself when there is no line.
    orbisk::Vec3 RisingTextPointNear(orbisk::Vec3 near) const;
    /// The lane a rising text of em size `textSize` about world point `near` keeps to: from just
    /// past the far edge of its line's pieces towards, and never onto, the pieces of the line above,
    /// as the camera sees them (a close pair of lines leaves it little travel; too close, none).
    RisingTextLane RisingTextLaneNear(orbisk::Vec3 near, float textSize) const;

    void OnStart() override;
};
