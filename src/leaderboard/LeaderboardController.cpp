/*
 * Turns saved scores and an authored curve into a ranked table, then shows the player's move
 * within it as a scrolling list. Creation loads and checks the saved values, and Build fills the
 * shared score table that Reveal later searches. Reveal makes the rows in display order, stacks
 * them, books the level's score and, if the rank changed, starts SlideAnim. That routine spans
 * many frames and works on the row pool, oldUser and newUser, which the next Reveal replaces, so
 * Reveal stops it first.
 */
#include "leaderboard/LeaderboardController.h"

#include "cref/CrefChecks.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefLoader.h"
#include "leaderboard/Data.h"
#include "leaderboard/LeaderBoardUser.h"
#include "platform/engine/Engine.h"
#include "platform/format/NumberFormat.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace Tavel::UI::Leaderboard {

namespace {

// An unset cref reads as 0, so the sums and clamps below need no null checks; the writes still
// test the pointer.
std::int32_t ValueOf(const Tavel::Cref::CrefINT* cref) { return cref ? cref->Value() : 0; }

// A saved value outside [low, high] is set aside and starts from its default.
void Bound(Tavel::Cref::CrefINT* cref, std::int32_t low, std::int32_t high, const char* what) {
    // Both ends of the range are accepted, and an unset cref is skipped.
    if (!cref || (cref->Value() >= low && cref->Value() <= high)) return;
    Tavel::Cref::RejectLoadedValue(*cref, "holds " + std::to_string(cref->Value()) + " as " + what +
                                              ", outside " + std::to_string(low) + " to " +
                                              std::to_string(high));
}

// A score from a curve point times the table's top score: within 0 and the largest score whatever
// the curve or the scale (a float past the int range must not be converted).
std::int32_t ScoreAt(float curve, std::int32_t scale) {
    // The product is formed in double and cut toward zero: 0.5 times 999 is 499.5 and gives 499.
    // The test is written as !(score > 0) so that a NaN from the curve also ends as 0 instead of
    // reaching the cast.
    const double score = static_cast<double>(curve) * static_cast<double>(scale);
    if (!(score > 0)) return 0;
    return score >= LeaderboardController::kMaxScore ? LeaderboardController::kMaxScore
                                                     : static_cast<std::int32_t>(score);
}

// `v` rounded half away from zero with at least `digits` digits ("0" and "00"), after `prefix`.
std::string_view Whole(std::array<char, 32>& buffer, const char* prefix, double v, int digits) {
    // The returned view points into `buffer`, so it holds only until that buffer is written again.
    // Capping the length at 31 keeps the view inside the 32 characters whatever length the
    // formatter reports. With prefix "#", 7 gives "#7" at one digit and "#07" at two.
    const std::size_t lead = std::char_traits<char>::length(prefix);
    std::copy(prefix, prefix + lead, buffer.data());
    const std::size_t length = orbisk::FormatFixed(buffer.data() + lead, buffer.size() - lead, v, digits, 0);
    return {buffer.data(), std::min(lead + length, buffer.size() - 1)};
}

} // namespace

std::int32_t LeaderboardController::_numberofUser() const { return ValueOf(nuberOfUser); }
std::int32_t LeaderboardController::_PlayerTotalScore() const { return ValueOf(playerTotalScore); }
std::int32_t LeaderboardController::_PlayerInLevelScore() const { return ValueOf(playerInLevelScore); }
std::int32_t LeaderboardController::_playerMaxLevelScore() const { return ValueOf(playerMaxLevelScore); }
std::int32_t LeaderboardController::_maxScoreClampValue() const { return ValueOf(maxScoreClampValue); }

// The order matters: the checks look at what the loader brought in, and Build sizes its table from
// the checked values. The panel's rest position is taken before any reveal can move it. The board
// then hides itself until Reveal activates it.
void LeaderboardController::OnCreate() {
    if (loader) loader->LoadAllCrefs();
    CheckSavedValues();
    if (const orbisk::Transform* panel = ScrollPanel.Get()) scrollRest_ = panel->LocalPosition();
    Build();
    Owner().SetActive(false);
}

// A count of 0 to 23 passes here although the table needs its zero tail; Build raises it to 24.
void LeaderboardController::CheckSavedValues() {
    Bound(nuberOfUser, 0, kMaxUsers, "the number of competitors");
    Bound(maxScoreClampValue, 0, kMaxScore, "the top score");
    Bound(playerTotalScore, 0, kMaxScore, "the player's total");
    Bound(playerMaxLevelScore, 0, kMaxScore, "the player's best level");
    Bound(playerInLevelScore, 0, kMaxScore, "the level's score");
}

// Running this also resets the level score to its default, so a score not yet booked by Reveal is
// dropped.
void LeaderboardController::Build() {
    if (playerInLevelScore) playerInLevelScore->ResetDefaultValue();
    // Bounded here too: Build is an operation, and a value may change after the start's checks.
    const std::int32_t n = std::clamp(_numberofUser(), kZeroTail, kMaxUsers);
    // n is at least 24, so the division by n below has no zero case and the tail loop starts at
    // index 0 or later. The curve is sampled from 0 up to just under 1: with n = 100 the last
    // sample is at 0.99. With n = 24 the whole table is zeros.
    const std::int32_t scale = std::clamp(_maxScoreClampValue(), 0, kMaxScore);
    std::vector<std::int32_t> table(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j)
        table[static_cast<std::size_t>(j)] =
            ScoreAt(ScoreCurve.Evaluate(static_cast<float>(j) / static_cast<float>(n)), scale);
    for (std::int32_t j = n - kZeroTail; j < n; ++j) table[static_cast<std::size_t>(j)] = 0;
    Data::scores = std::move(table);
    if (orbisk::SceneObject* updating = UpdatingPanel.Get()) updating->SetActive(true);
    if (orbisk::TextLabel* score = ScoreText.Get()) score->SetText("");
}

// Appends to the pool, so the order of calls is the order of rows on screen once StackRows runs.
// Returns null without a template, a panel or a LeaderBoardUser on the copy.
LeaderBoardUser* LeaderboardController::MakeRow(std::int32_t score, std::int32_t rank, bool user) {
    orbisk::Transform* panel = ScrollPanel.Get();
    if (!rowTemplate || !panel) return nullptr;
    orbisk::SceneObject& copy = GetScene().Instantiate(rowTemplate, &panel->Object());
    LeaderBoardUser* row = copy.GetComponent<LeaderBoardUser>();
    if (!row) return nullptr;
    row->Build(score, rank, user);
    _userspool.emplace_back(row);
    return row;
}

// Both ends are included and ranks outside the table are skipped, so callers may ask past the end:
// 25 to 34 in a table of 30 makes rows 25 to 29.
void LeaderboardController::MakeTableRows(std::int32_t from, std::int32_t to) {
    const auto& scores = Data::scores;
    for (std::int32_t rank = from; rank <= to; ++rank)
        if (rank >= 0 && rank < static_cast<std::int32_t>(scores.size()))
            MakeRow(scores[static_cast<std::size_t>(rank)], rank, false);
}

// The list's layout: every row of the pool, in order, one spacing below the one before.
void LeaderboardController::StackRows() {
    // Rows that are gone take no slot, so the rest close up. At a spacing of 120 the rows sit at y
    // = 0, -120, -240.
    float depth = 0;
    for (const auto& ref : _userspool) {
        LeaderBoardUser* row = ref.Get();
        if (!row) continue;
        row->GetTransform().SetLocalPosition({0, -depth, 0});
        depth += rowSpacing;
    }
}

// Can be called while a slide is still running. A lifted placer then hangs under the leaderboard's
// own object and not under its row, so destroying the rows would leave it on screen; the placers
// are therefore destroyed by themselves first.
void LeaderboardController::Reveal() {
    if (LeaderBoardUser* row = oldUser.Get())
        if (orbisk::Transform* placer = row->Placer.Get()) GetScene().Destroy(placer->Object());
    if (LeaderBoardUser* row = newUser.Get())
        if (orbisk::Transform* placer = row->Placer.Get()) GetScene().Destroy(placer->Object());
    slide_.Stop();

    Owner().SetActive(true);
    if (orbisk::SceneObject* updating = UpdatingPanel.Get()) updating->SetActive(true);
    if (orbisk::TextLabel* text = ScoreText.Get()) text->SetText(std::to_string(_PlayerInLevelScore()));
    if (orbisk::TextLabel* text = MaxScoreText.Get()) text->SetText(std::to_string(_playerMaxLevelScore()));

    const auto& scores = Data::scores;
    const std::int32_t count = static_cast<std::int32_t>(scores.size());
    const std::int32_t total = std::clamp(_PlayerTotalScore(), 0, kMaxScore);
    const std::int32_t level = std::clamp(_PlayerInLevelScore(), 0, kMaxScore);
    const auto reached =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{total} + level, kMaxScore));
    // Finds the first entry the total reaches, so a tie puts the player ahead of the equals. With
    // scores 900, 700, 400, 0... a total of 450 finds index 2; adding a level of 300 makes 750 and
    // finds index 1. Scores are not negative and the tail is zero, so a built table gives both
    // ranks. An empty table leaves both at -1. The new rank is never below the old one in the
    // list, as `reached` is at least `total`.
    OldUserRank = count - 1;
    for (std::int32_t i = 0; i < count; ++i)
        if (total >= scores[static_cast<std::size_t>(i)]) {
            OldUserRank = i;
            break;
        }
    NewUserRank = -1;
    for (std::int32_t j = 0; j < count; ++j)
        if (reached >= scores[static_cast<std::size_t>(j)]) {
            NewUserRank = j;
            break;
        }

    for (const auto& ref : _userspool)
        if (LeaderBoardUser* row = ref.Get()) GetScene().Destroy(row->Owner());
    _userspool.clear();

    if (NewUserRank >= kRowsAbove + 1) MakeTableRows(NewUserRank - kRowsAbove, NewUserRank - 1);
    newUser = MakeRow(total, NewUserRank, true);
    // With the place unchanged there is nothing to slide. The second player row leaves the pool
    // before StackRows, so it takes no slot in the list.
    if (OldUserRank == NewUserRank) {
        oldUser =
            MakeRow(OldUserRank >= 0 ? scores[static_cast<std::size_t>(OldUserRank)] : 0, OldUserRank, true);
        MakeTableRows(OldUserRank + 1, OldUserRank + kRowsBelowUnchanged);
        if (orbisk::SceneObject* updating = UpdatingPanel.Get()) updating->SetActive(false);
        if (LeaderBoardUser* row = oldUser.Get()) {
            std::erase_if(_userspool,
                          [row](const orbisk::Ref<LeaderBoardUser>& r) { return r.Get() == row; });
            GetScene().Destroy(row->Owner());
        }
        StackRows();
        CentreOn(newUser.Get());
    } else {
        // From rank 100 to 20 the gap shows 21 to 44 and 76 to 99, leaving out 45 to 75. At a
        // difference of 50 or less every rank between is drawn, at most 49 rows.
        if (OldUserRank - NewUserRank > kLongJump) {
            MakeTableRows(NewUserRank + 1, NewUserRank + kGapEdge);
            MakeTableRows(OldUserRank - kGapEdge, OldUserRank - 1);
        } else {
            MakeTableRows(NewUserRank + 1, OldUserRank - 1);
        }
        // The ranks differ only when the table has entries, so OldUserRank is a valid index here.
        oldUser = MakeRow(scores[static_cast<std::size_t>(OldUserRank)], OldUserRank, true);
        MakeTableRows(OldUserRank, OldUserRank + kRowsFromOld - 1);
        StackRows();
        // Where the slide starts: a slide cut short by this reveal left the list anywhere.
        CentreOn(oldUser.Get());
        slide_ = StartRoutine(SlideAnim());
    }

    // Booked after the texts and ranks above have read the old values. Clearing the level score
    // keeps a second Reveal from adding the same level again, and the save comes last so it holds
    // all three changes.
    if (playerTotalScore) playerTotalScore->SetValue(reached);
    if (playerMaxLevelScore) playerMaxLevelScore->SetValue(std::max(playerMaxLevelScore->Value(), level));
    if (playerInLevelScore) playerInLevelScore->SetValue(0);
    if (loader) loader->SaveAllCrefs();
}

// Moves the placer from its row to the leaderboard's own object without moving it on the screen.
void LeaderboardController::LiftOut(orbisk::Transform& placer) {
    // Uses the nearest canvas at or above this object. Without a canvas or a rect it falls back to
    // a plain change of parent.
    orbisk::UiCanvas* canvas = nullptr;
    for (orbisk::Transform* t = &GetTransform(); t && !canvas; t = t->Parent())
        canvas = t->Object().GetComponent<orbisk::UiCanvas>();
    orbisk::UiRect* rect = placer.Object().GetComponent<orbisk::UiRect>();
    if (!canvas || !rect) {
        placer.SetParent(&GetTransform(), true);
        return;
    }
    // Both rectangles are measured before the change of parent, which would alter the placer's.
    const orbisk::Rect at = canvas->RectOf(placer.Object());
    const orbisk::Rect parent = canvas->RectOf(Owner());
    const orbisk::Vec3 scale = placer.LocalScale();
    placer.SetParent(&GetTransform(), false);
    // The size is divided by the scale because the scale is applied on top of it: a width of 300
    // shown at scale 1.5 needs a size of 200.
    rect->AnchorAt({0.5f, 0.5f}, {at.width / scale.x, at.height / scale.y});
    const orbisk::Vec2 offset = at.Center() - parent.Center();
    placer.SetLocalPosition({offset.x, offset.y, 0});
}

// A row at y = -360 puts the panel at y = 360, which cancels the row's depth. Needs StackRows to
// have run, since it reads the row's position.
void LeaderboardController::CentreOn(const LeaderBoardUser* row) {
    orbisk::Transform* panel = ScrollPanel.Get();
    if (!panel || !row) return;
    panel->SetLocalPosition({scrollRest_.x, -row->GetTransform().LocalPosition().y, scrollRest_.z});
}

// Maps t = 0 to scale 1 and t = 1 to 1.25. It goes through oldUser, which still names the placer
// after newUser has taken it over.
void LeaderboardController::SetPlacerScale(float t) {
    LeaderBoardUser* row = oldUser.Get();
    orbisk::Transform* placer = row ? row->Placer.Get() : nullptr;
    if (!placer) return;
    const float s = 1.0f + kGrowBy * t;
    placer->SetLocalScale({s, s, s});
}

// The row and panel references are fetched again after several of the waits, since the objects may
// go away between frames; a missing one ends the routine early, without counting it as finished.
orbisk::Routine LeaderboardController::SlideAnim() {
    const orbisk::Clock& clock = GetEngine().GetClock();
    if (orbisk::SceneObject* updating = UpdatingPanel.Get()) updating->SetActive(true);
    co_await orbisk::WaitSeconds{kFirstPause};

    orbisk::Transform* panel = ScrollPanel.Get();
    LeaderBoardUser* moving = oldUser.Get();
    if (!panel || !moving) co_return;
    const orbisk::Vec3 start0 = panel->LocalPosition();
    panel->SetLocalPosition({start0.x, -moving->GetTransform().LocalPosition().y, 0});
    co_await orbisk::WaitSeconds{kShowOldPause};

    if (orbisk::SceneObject* updating = UpdatingPanel.Get()) updating->SetActive(false);
    moving = oldUser.Get();
    orbisk::Transform* placer = moving ? moving->Placer.Get() : nullptr;
    if (!placer) co_return;
    LiftOut(*placer);

    float t = 0;
    while (true) {
        t += kGrowRate * clock.DeltaTime();
        SetPlacerScale(t);
        if (t > 1) break;
        co_await orbisk::EndOfFrame{};
    }

    // The new row gives up its own content and adopts the lifted placer, so its slot stays empty
    // until the placer is set down there.
    if (LeaderBoardUser* target = newUser.Get()) {
        if (orbisk::Transform* own = target->Placer.Get()) GetScene().Destroy(own->Object());
        target->Placer = *placer;
    }

    // Both read the new total by now: the level was booked when the board was revealed.
    const double goal = static_cast<double>(_PlayerTotalScore()) + _PlayerInLevelScore();
    const double from = _PlayerTotalScore();
    // The text is copied because UpdateValues rewrites the label it comes from; at most 31
    // characters are kept.
    double shown = from;
    // The rank does not change while the score counts: keep its text as it is.
    std::string_view rank;
    if (const orbisk::TextLabel* id = moving->ID.Get()) {
        const std::size_t length = std::min(id->Text().size(), rankText_.size() - 1);
        std::copy_n(id->Text().data(), length, rankText_.data());
        rank = {rankText_.data(), length};
    }
    t = 0;
    while (true) {
        moving = oldUser.Get();
        if (!moving) co_return;
        t += clock.DeltaTime();
        shown = from + (goal - from) * std::clamp(static_cast<double>(t), 0.0, 1.0);
        moving->UpdateValues(Whole(scoreText_, "", shown, 1), rank);
        if (t > 1) {
            moving->UpdateValues(Whole(scoreText_, "", goal, 2), rank);
            shown = goal;
            break;
        }
        co_await orbisk::EndOfFrame{};
    }
    co_await orbisk::WaitSeconds{kAfterScorePause};

    panel = ScrollPanel.Get();
    LeaderBoardUser* destination = newUser.Get();
    if (!panel || !destination) co_return;
    const orbisk::Vec3 start = panel->LocalPosition();
    const orbisk::Vec3 goalPos{start.x, -destination->GetTransform().LocalPosition().y, start.z};
    t = 0;
    while (t < kSlideSeconds) {
        t += clock.DeltaTime();
        const float c = slideAnim.Evaluate(std::clamp(t / kSlideSeconds, 0.0f, 1.0f));
        // Rank and list position share the same eased value, so they move together: from 80 to 20,
        // c = 0.5 shows "#50".
        const double countedRank = OldUserRank + static_cast<double>(NewUserRank - OldUserRank) * c;
        if (LeaderBoardUser* row = oldUser.Get())
            row->UpdateValues(Whole(scoreText_, "", shown, 1), Whole(rankText_, "#", countedRank, 1));
        panel->SetLocalPosition(start + (goalPos - start) * c);
        co_await orbisk::EndOfFrame{};
    }
    // Sets the exact goal and rank, so the end does not depend on the curve's last value.
    panel->SetLocalPosition(goalPos);
    if (LeaderBoardUser* row = oldUser.Get())
        row->UpdateValues(Whole(scoreText_, "", shown, 1), Whole(rankText_, "#", NewUserRank, 1));
    co_await orbisk::WaitSeconds{kAfterSlidePause};

    t = 1;
    while (true) {
        t -= kGrowRate * clock.DeltaTime();
        SetPlacerScale(t);
        if (t <= 0) break;
        co_await orbisk::EndOfFrame{};
    }
    // The shrink loop may stop slightly below scale 1, so the scale is set outright. Then the
    // placer becomes a child of the new row and fills it.
    LeaderBoardUser* settled = newUser.Get();
    orbisk::Transform* lifted = settled ? settled->Placer.Get() : nullptr;
    if (lifted) {
        lifted->SetLocalScale({1, 1, 1});
        lifted->SetParent(&settled->GetTransform(), false);
        if (auto* rect = lifted->Object().GetComponent<orbisk::UiRect>()) rect->Stretch();
        lifted->SetLocalPosition({0, 0, 0});
    }
    // The placer left this row in LiftOut, so it survives the row's destruction. The old row stood
    // below the new one, so closing its gap leaves the new row centred.
    if (LeaderBoardUser* row = oldUser.Get()) {
        std::erase_if(_userspool, [row](const orbisk::Ref<LeaderBoardUser>& r) { return r.Get() == row; });
        GetScene().Destroy(row->Owner());
    }
    // The list closes up over the old place, as a layout would.
    StackRows();
    ++finished_;
}

// The array is static so the returned span stays valid after the call.
std::span<const orbisk::Operation> LeaderboardController::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&LeaderboardController::Build>("Build"),
        orbisk::Op<&LeaderboardController::Reveal>("Reveal"),
    };
    return ops;
}

} // namespace Tavel::UI::Leaderboard
