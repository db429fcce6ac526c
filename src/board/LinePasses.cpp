// The passes of the board refresh that a line runs over its slots: the
// outline with its end caps, the connected run, the run colour and the
// group dots; and the reveal of its first lock.

#include "board/Line.h"

#include "board/IndicatorChecker.h"
#include "board/PlacementPoint.h"
#include "board/SlotLock.h"
#include "numbers/Number.h"
#include "numbers/NumberColors.h"
#include "platform/format/NumberFormat.h"
#include "platform/text/TextLabel.h"
#include <algorithm>

using orbisk::Vec3;

namespace {

// How far the line's root shifts per group dot, so dotted numbers stay centred.
constexpr float kDotShift = 0.1f;

} // namespace

// Outlines only the first unbroken group of pieces, wherever it starts. With slots empty, full,
// full, empty, full, the group is slots 1 and 2: slot 1 shows its left cap, slot 2 its right cap,
// and slot 4 gets the not-connected look of the empty slots. UpdateConnections is stricter: an
// empty slot 0 disconnects the whole line there, so an outlined piece need not have haveConnection
// set.
void Line::CheckConnectivityOfPlacementPoints() {
    bool open = true;
    int members = 0;
    int first = -1;
    int last = -1;
    const int n = static_cast<int>(placementPoints.size());
    for (int i = 0; i < n; ++i) {
        PlacementPoint* p = placementPoints[static_cast<std::size_t>(i)].Get();
        if (!p) continue;
        IndicatorChecker* caps = p->GetIndicatorChecker();
        const bool full = p->IsFull();
        if (full && open) {
            p->HideNotConnectedRoot();
            ++members;
            if (members > 1 && caps) caps->HideLeft();
            // The joint between two neighbours stays open: this slot has lost its left cap, and
            // the one before now loses its right cap.
            if (i > 0) {
                PlacementPoint* before = placementPoints[static_cast<std::size_t>(i - 1)].Get();
                if (before && before->IsFull() && before->GetIndicatorChecker())
                    before->GetIndicatorChecker()->HideRight();
            }
            if (first < 0) first = i;
            last = i;
        }
        // The first empty slot after the run closes it for good.
        if (members >= 1) open = open && full;
        // Empty slots ahead of the group also land here, while `open` is still true.
        if (!full || !open) {
            p->OpenNotConnectedRoot();
            if (caps) {
                caps->HideLeft();
                caps->HideRight();
            }
        }
    }
    // With no piece in the line the loop has already hidden all caps, and there are no ends to
    // draw.
    if (first < 0) return;
    IndicatorChecker* firstCaps = placementPoints[static_cast<std::size_t>(first)]->GetIndicatorChecker();
    IndicatorChecker* lastCaps = placementPoints[static_cast<std::size_t>(last)]->GetIndicatorChecker();
    if (firstCaps) {
        firstCaps->RevealLeft();
        // A group of one piece is both first and last, so it must keep both caps.
        if (first != last) firstCaps->HideRight();
    }
    if (lastCaps) {
        lastCaps->RevealRight();
        if (first != last) lastCaps->HideLeft();
    }
}

// Decides haveConnection, which the dots, the pulse and the tap bounce rely on. Once `on` drops it
// stays down: pieces 5, 0, 3 from slot 0 are all connected, while 0, 5, 3 connects none of them.
void Line::UpdateConnections() {
    bool on = true;
    for (std::size_t i = 0; i < placementPoints.size(); ++i) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        // An empty slot, and a leading zero, disconnect the rest of the line.
        if (!on || !p->IsFull() || (i == 0 && p->GetLevel() == 0)) {
            p->SetNotHaveConnection();
            on = false;
        } else {
            p->SetHaveConnection();
        }
    }
    RefreshMultiplierLabel();
}

void Line::RefreshMultiplierLabel() {
    // With a lead bonus the disc says what a full line of this lead pays ("X8" for X2 led by a 6).
    const double factor = static_cast<double>(multiplier) * LeadFactor();
    std::string label = "X" + orbisk::FormatGeneral(factor);
    // This runs on each connection pass, so the text is set only when the label has really
    // changed.
    if (label == multiplierLabel) return;
    multiplierLabel = std::move(label);
    if (orbisk::TextLabel* t = text.Get()) t->SetText(multiplierLabel);
}

// Finds the end of the run from the slots themselves, not from haveConnection. Pieces behind a gap
// or a leading zero get the disabled colour.
void Line::CheckForColor() {
    const NumberColors* palette = Palette();
    if (!palette || palette->colors.empty()) return;
    const int k = GetConnectedCount();
    // The colour follows the run length and stays on the last entry for longer runs: with 3
    // colours, a count of 5 gives min(4, 2) = 2. A count of 0 gives index 0.
    const std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(k - 1, 0)), palette->colors.size() - 1);
    const orbisk::Color run = palette->colors[index];
    bool on = true;
    for (std::size_t i = 0; i < placementPoints.size(); ++i) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        Number* piece = p->GetCurrentNumber();
        if (!on || !p->IsFull()) {
            on = false;
            if (piece) piece->ChangeNumberColor(palette->disabled);
        } else if (i > 0 || p->GetLevel() != 0) {
            if (piece) piece->ChangeNumberColor(run);
        } else {
            if (piece) piece->ChangeNumberColor(palette->disabled);
            on = false;
            // LerpSize skips slots without a connection, so a scale left by the pulse would stay
            // on this zero.
            if (orbisk::Transform* holder = p->GetNumberParent()) holder->SetLocalScale(Vec3::One());
        }
    }
}

// Groups the connected pieces in threes from the right, so it needs haveConnection to be up to
// date. With 7 connected slots the dots go to slots 3 and 0, where `visited` is 3 and 6.
void Line::UpdateDots() {
    int visited = 0;
    int dots = 0;
    for (std::size_t i = placementPoints.size(); i-- > 0;) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        Number* piece = p->GetCurrentNumber();
        if (p->haveConnection) {
            if (visited > 0 && visited % 3 == 0) {
                if (piece) piece->RevealDot();
                ++dots;
            } else if (piece) {
                piece->HideDot();
            }
            // The count already includes this piece's own dot, so the dotted piece moves too. In
            // the 7-slot case slots 4 to 6 get 0, slots 1 to 3 get 1 and slot 0 gets 2.
            p->OffsetForDot(dots);
            ++visited;
        } else if (p->IsFull() && piece) {
            piece->HideDot();
        }
    }
    // Recentring needs the total number of dots, which is known only after the first loop.
    for (const auto& ref : placementPoints)
        if (PlacementPoint* p = ref.Get(); p && p->haveConnection) p->OffsetNumberParent0(dots);
    dotCount = dots;
}

// Reveals the lock of slot 0 only if that slot has to be bought and is still closed.
void Line::CheckFirstPlacementPointForUnlock() {
    PlacementPoint* first = placementPoints.empty() ? nullptr : placementPoints[0].Get();
    SlotLock* lock = first ? first->GetUnlockSystem() : nullptr;
    if (lock && !lock->GetStartAsUnlock() && !lock->GetIsUnlocked()) lock->Reveal();
}

// Sets the shift from zero rather than adding to it, so repeated calls do not drift: 2 dots give x
// = 0.2.
void Line::OffsetRoot(int dotcount) {
    if (root) root->SetLocalPosition({kDotShift * static_cast<float>(dotcount), 0, 0});
}
