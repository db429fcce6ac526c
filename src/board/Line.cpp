// A line's structure: which of its slots are full, where a dropped piece can
// be inserted, and the read-outs of its state.

#include "board/Line.h"

#include "board/PlacementPoint.h"
#include "numbers/NumberColors.h"
#include "numbers/NumberManager.h"
#include "platform/format/NumberFormat.h"
#include "platform/text/TextLabel.h"
#include <algorithm>

using orbisk::Vec3;

namespace {

// The first lock of a line shows its buy button just after the first connections are known.
constexpr float kFirstLockRevealDelay = 0.1f;

} // namespace

const NumberColors* Line::Palette() {
    NumberManager* manager = NumberManager::instance.Get();
    return manager ? manager->GetNumberColors() : nullptr;
}

// Linear search by address. A slot that belongs to another line gives -1, which the queries below
// turn into "no space" or an empty run.
int Line::PositionOf(const PlacementPoint* point) const {
    for (std::size_t i = 0; i < placementPoints.size(); ++i)
        if (placementPoints[i].Get() == point) return static_cast<int>(i);
    return -1;
}

bool Line::LeadsWithZero() const {
    const PlacementPoint* first = placementPoints.empty() ? nullptr : placementPoints[0].Get();
    return first && first->IsFull() && first->GetLevel() == 0;
}

// Locked slots are passed over, so a line with no slots, or with none unlocked, also counts as
// full.
bool Line::IsAllFull() const {
    for (const auto& ref : placementPoints)
        if (const PlacementPoint* p = ref.Get(); p && !p->IsFull() && p->CanTakeNumber()) return false;
    return true;
}

// Decides whether the multiplier applies to a payment and whether the multiplier point snaps to
// the run. With a default count of 3 and four unlocked slots, 1 2 3 and an empty slot give full 3
// against unlocked 4, so false; filling the fourth makes it 4 against 4, so true.
bool Line::IsAllUnlockedPointsFull() const {
    int unlocked = 0;
    int full = 0;
    for (std::size_t i = 0; i < placementPoints.size(); ++i) {
        const PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        if (p->CanTakeNumber()) ++unlocked;
        // A leading zero does not count: a line that starts with 0 is never complete.
        if (p->IsFull() && !(i == 0 && p->GetLevel() == 0)) ++full;
    }
    // The first test keeps a line with fewer full slots than the default count from completing,
    // even when those are all its unlocked slots.
    return full >= defaultPlacementPointCount && full == unlocked;
}

// The search starts at the slot itself and looks past full slots, so a gap further right is found
// even when pieces stand in between.
bool Line::HaveSpaceRightOfThis(const PlacementPoint* point) const {
    const int start = PositionOf(point);
    if (start < 0) return false;
    for (std::size_t i = static_cast<std::size_t>(start); i < placementPoints.size(); ++i)
        if (const PlacementPoint* p = placementPoints[i].Get(); p && !p->IsFull() && p->CanTakeNumber())
            return true;
    return false;
}

bool Line::HaveSpaceLeftOfThis(const PlacementPoint* point) const {
    const int start = PositionOf(point);
    if (start < 0) return false;
    // The index is a signed int because the loop ends by stepping below 0; an unsigned index would
    // never fail this test.
    for (int i = start; i >= 0; --i)
        if (const PlacementPoint* p = placementPoints[static_cast<std::size_t>(i)].Get(); p && !p->IsFull())
            return true;
    return false;
}

// Walks right from the slot itself and then reverses: pieces 1 2 3 before an empty slot, asked
// from the 1, come out as 3, 2, 1. In that order each piece can move one place right into a slot
// that has already been vacated.
void Line::GetFullsAfterThis(const PlacementPoint* point, std::vector<PlacementPoint*>& run) const {
    run.clear();
    const int start = PositionOf(point);
    if (start < 0) return;
    for (std::size_t i = static_cast<std::size_t>(start); i < placementPoints.size(); ++i) {
        PlacementPoint* p = placementPoints[i].Get();
        // A missing slot is skipped and does not end the run; an empty or locked one does.
        if (!p) continue;
        if (!p->IsFull() || !p->CanTakeNumber()) break;
        run.push_back(p);
    }
    std::reverse(run.begin(), run.end());
}

// Mirror of GetFullsAfterThis. The walk goes leftward, so the reversal puts the leftmost slot
// first, the order in which pieces can shift left without landing on one another.
void Line::GetFullsLeftOfThis(const PlacementPoint* point, std::vector<PlacementPoint*>& run) const {
    run.clear();
    const int start = PositionOf(point);
    if (start < 0) return;
    for (int i = start; i >= 0; --i) {
        PlacementPoint* p = placementPoints[static_cast<std::size_t>(i)].Get();
        if (!p) continue;
        if (!p->IsFull() || !p->CanTakeNumber()) break;
        run.push_back(p);
    }
    std::reverse(run.begin(), run.end());
}

// Reads only fullness, not haveConnection, so the colour pass can use it before the connection
// pass has run. A leading zero is counted here; callers that care about it test for it themselves.
int Line::GetConnectedCount() const {
    int count = 0;
    for (const auto& ref : placementPoints) {
        const PlacementPoint* p = ref.Get();
        if (!p || !p->IsFull()) break;
        ++count;
    }
    return count;
}

bool Line::IsAnyPlacementPointFull() const {
    for (const auto& ref : placementPoints)
        if (const PlacementPoint* p = ref.Get(); p && p->IsFull()) return true;
    return false;
}

// Relies on the haveConnection flags, so it reflects the latest connection pass. The multiplier
// point's snap takes its target from here.
PlacementPoint* Line::GetLastFullPlacementPoint() const {
    PlacementPoint* last = nullptr;
    for (const auto& ref : placementPoints)
        if (PlacementPoint* p = ref.Get(); p && p->IsFull() && p->haveConnection) last = p;
    return last;
}

// A result of 0 can mean either that only the first slot is unlocked or that none is.
int Line::GetMaxUnlockedColumn() const {
    int column = 0;
    for (std::size_t i = 0; i < placementPoints.size(); ++i)
        if (const PlacementPoint* p = placementPoints[i].Get(); p && p->CanTakeNumber())
            column = static_cast<int>(i);
    return column;
}

// Unlike GetConnectedCount, the run may begin after empty slots: empty, 4, 5, empty, 6 gives 2,
// since counting stops at the first gap after the run has begun.
int Line::OutlinedCount() const {
    int count = 0;
    for (const auto& ref : placementPoints) {
        const PlacementPoint* p = ref.Get();
        const bool full = p && p->IsFull();
        if (full)
            ++count;
        else if (count > 0)
            break;
    }
    return count;
}

// Stops at the first slot that is empty or not connected. A line led by a zero therefore reads as
// empty once the connection pass has disconnected it.
std::string Line::RunDigits() const {
    std::string digits;
    for (const auto& ref : placementPoints) {
        const PlacementPoint* p = ref.Get();
        if (!p || !p->IsFull() || !p->haveConnection) break;
        digits += std::to_string(p->GetLevel());
    }
    return digits;
}

// Matches the clamp in CheckForColor: three connected slots give index 2, but a palette of two
// colours limits it to 1. Without a palette the index stays unclamped.
std::optional<int> Line::RunColourIndex() const {
    const int k = GetConnectedCount();
    if (k == 0 || LeadsWithZero()) return std::nullopt;
    int index = k - 1;
    if (const NumberColors* palette = Palette(); palette && !palette->colors.empty())
        index = std::min(index, static_cast<int>(palette->colors.size()) - 1);
    return index;
}

void Line::OnCreate() {
    for (const auto& ref : placementPoints)
        if (PlacementPoint* p = ref.Get()) {
            // Filling and emptying a slot both redraw the outline, as either can lengthen, split
            // or end the run.
            p->OnEmpty.Add(orbisk::Callback::Of<&Line::CheckConnectivityOfPlacementPoints>(*this));
            p->OnOccupy.Add(orbisk::Callback::Of<&Line::CheckConnectivityOfPlacementPoints>(*this));
        }
    multiplierLabel = "X" + orbisk::FormatGeneral(multiplier);
    if (orbisk::TextLabel* label = text.Get()) label->SetText(multiplierLabel);
    // The label's rest position, from which the pulse and the tap bounce compute their lift. It
    // has to be read before either of them moves the canvas.
    if (canvas) defaultCanvasPos = canvas->LocalPosition();
}

void Line::OnStart() {
    CheckConnectivityOfPlacementPoints();
    // Until this is set, MoveSnapMultiplierRoot starts no snap routine, so a line completed
    // earlier does not animate.
    isStart = true;
    Invoke<&Line::CheckFirstPlacementPointForUnlock>(kFirstLockRevealDelay);
}
