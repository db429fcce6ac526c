#pragma once
// The offline leaderboard. At creation it builds a table of made-up
// competitors whose scores follow an authored curve (the bottom 24 at zero,
// so a player always finds a place with ten rows below). Revealed after a
// level, it books the level's score into the player's total, shows the rows
// around the old and the new place and, when the place improved, lifts the
// player's row out, grows it, slides the list to the new place while the
// shown rank counts toward it, and sets the row down in its new slot.
//
// Rows are stacked down from the scroll panel's origin, `rowSpacing` apart,
// in the order they are made; the panel's origin is the middle of the
// visible window, so moving the panel up by a row's depth brings that row
// to the middle.
//
// Its counts come from saves, so they are checked as the game's are
// (cref/CrefChecks): a table larger than anyone scrolls, a score past what a
// row can show, or a negative one, is set aside and starts from its default.
// Sums of scores stop at the largest score rather than wrapping.

#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransformRef.h"
#include "platform/tween/AnimationCurve.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orbisk {
class SceneObject;
class TextLabel;
class Transform;
} // namespace orbisk

namespace Tavel::Cref {
class CrefINT;
namespace Helper {
class CrefLoader;
}
} // namespace Tavel::Cref

namespace Tavel::UI::Leaderboard {

class LeaderBoardUser;

/// Builds, reveals and animates the leaderboard.
class LeaderboardController : public orbisk::Component {
public:
    /// Entries at the bottom of the table that always score 0.
    static constexpr std::int32_t kZeroTail = 24;
    /// The most competitors a table holds (it is made at once, a few bytes each) and the highest
    /// score any row or total shows; saved values past them are refused.
    static constexpr std::int32_t kMaxUsers = 100'000;
    static constexpr std::int32_t kMaxScore = 1'000'000'000;
    /// Rows drawn above the new place, below an unchanged place, and from the old place down.
    static constexpr std::int32_t kRowsAbove = 4;
    static constexpr std::int32_t kRowsBelowUnchanged = 10;
    static constexpr std::int32_t kRowsFromOld = 5;
    /// An improvement of more than kLongJump places shows only kGapEdge rows after the new place and
    /// kGapEdge before the old one.
    static constexpr std::int32_t kLongJump = 50;
    static constexpr std::int32_t kGapEdge = 24;
    /// Times of the animation, in seconds.
    static constexpr float kFirstPause = 0.25f;
    static constexpr float kShowOldPause = 0.5f;
    static constexpr float kGrowRate = 4.0f;
    static constexpr float kGrowBy = 0.25f;
    static constexpr float kAfterScorePause = 0.5f;
    static constexpr float kSlideSeconds = 3.0f;
    static constexpr float kAfterSlidePause = 0.5f;

    /// The row template (its root carries a LeaderBoardUser).
    orbisk::Template rowTemplate;
    orbisk::TransformRef ScrollPanel;
    orbisk::Ref<orbisk::SceneObject> UpdatingPanel;
    orbisk::Ref<orbisk::TextLabel> ScoreText;
    orbisk::Ref<orbisk::TextLabel> MaxScoreText;
    /// Authored; not used.
    orbisk::Ref<orbisk::TextLabel> titleText;
    /// Ease of the slide over [0, 1].
    orbisk::AnimationCurve slideAnim;
    Tavel::Cref::Helper::CrefLoader* loader = nullptr;
    Tavel::Cref::CrefINT* nuberOfUser = nullptr;
    Tavel::Cref::CrefINT* maxScoreClampValue = nullptr;
    Tavel::Cref::CrefINT* playerMaxLevelScore = nullptr;
    Tavel::Cref::CrefINT* playerInLevelScore = nullptr;
    Tavel::Cref::CrefINT* playerTotalScore = nullptr;
    /// Score shape over the table, evaluated at index / n.
    orbisk::AnimationCurve ScoreCurve;
    /// Depth of one row in the list, in canvas units.
    float rowSpacing = 120;

    std::vector<orbisk::Ref<LeaderBoardUser>> _userspool;
    orbisk::Ref<LeaderBoardUser> oldUser;
    orbisk::Ref<LeaderBoardUser> newUser;
    std::int32_t OldUserRank = -1;
    std::int32_t NewUserRank = -1;

    std::int32_t _numberofUser() const;
    std::int32_t _PlayerTotalScore() const;
    std::int32_t _PlayerInLevelScore() const;
    std::int32_t _playerMaxLevelScore() const;
    std::int32_t _maxScoreClampValue() const;

    /// Refuses saved counts and scores outside what the board shows (done as it is created).
    void CheckSavedValues();
    /// The score table.
    void Build();
    /// Places the player, builds the rows, starts the animation and books the level's score.
    void Reveal();
    /// The animation of an improved place.
    orbisk::Routine SlideAnim();

    /// True while the slide animation runs.
    bool Animating() const { return slide_.Running(); }
    /// Times the animation finished since the start.
    int AnimationsFinished() const { return finished_; }

    void OnCreate() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    LeaderBoardUser* MakeRow(std::int32_t score, std::int32_t rank, bool user);
    void MakeTableRows(std::int32_t from, std::int32_t to);
    void StackRows();
    void LiftOut(orbisk::Transform& placer);
    void SetPlacerScale(float t);
    void CentreOn(const LeaderBoardUser* row);

    orbisk::RoutineHandle slide_;
    // The list's place before any reveal moved it.
    orbisk::Vec3 scrollRest_;
    int finished_ = 0;
    std::array<char, 32> scoreText_{};
    std::array<char, 32> rankText_{};
};

} // namespace Tavel::UI::Leaderboard
