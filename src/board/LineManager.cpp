#include "board/LineManager.h"

#include "board/Line.h"
#include "board/PlacementPoint.h"
#include "board/PulseControl.h"
#include "board/TapBounce.h"
#include "board/TapTiming.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

void LineManager::CheckAllForColor() {
    for (auto& line : lines)
        if (Line* l = line.Get()) l->CheckForColor();
}

void LineManager::CheckConnections() {
    for (auto& line : lines)
        if (Line* l = line.Get()) {
            // Connections come first: the multiplier check may start a snap towards the last
            // connected slot.
            l->UpdateConnections();
            l->CheckMultiplierColor();
        }
}

void LineManager::CheckLetters() {
    for (auto& line : lines)
        if (Line* l = line.Get()) l->UpdateDots();
}

void LineManager::UpdatePositionsOfTextSpawns() {
    for (auto& line : lines)
        if (Line* l = line.Get(); l && l->IsAnyPlacementPointFull()) l->UpdatePositionOfFloatingTextSpawn();
}

void LineManager::RunBoardRefresh() {
    CheckAllForColor();
    CheckConnections();
    CheckLetters();
    UpdatePositionsOfTextSpawns();
}

void LineManager::OnClick() {
    bool bounces = false;
    for (auto& line : lines)
        if (Line* l = line.Get(); l && l->IsAnyPlacementPointFull())
            bounces = l->IsAnyPlacementPointFullAndConnected() || bounces;
    if (!bounces) return;
    if (PulseControl* pulse = pulseControl.Get())
        pulse->Tap(CurrentTapBounceSeconds());
    else
        PlayTapBounce(0);
}

void LineManager::PlayTapBounce(float pulse) {
    for (auto& line : lines)
        if (Line* l = line.Get(); l && l->IsAnyPlacementPointFull()) l->ClickMovement(pulse);
}

double LineManager::GetTotalGainMoney() const {
    double total = 0;
    for (const auto& line : lines)
        if (const Line* l = line.Get()) total += l->CalculateMoneyGain();
    return total;
}

int LineManager::GetMaxUnlockedColumnCount() const {
    int column = 0;
    for (const auto& line : lines)
        if (const Line* l = line.Get()) column = std::max(column, l->GetMaxUnlockedColumn());
    return column;
}

// Distance is measured along z alone, and on a tie the earlier line wins. Lines without a payout
// text point are not considered.
orbisk::Vec3 LineManager::RisingTextPointNear(orbisk::Vec3 near) const {
    const Line* nearest = nullptr;
    float best = 0;
    for (const auto& ref : lines) {
        const Line* l = ref.Get();
        if (!l || !l->floatingTextSpawnPoint) continue;
        const float depth = std::fabs(l->GetTransform().Position().z - near.z);
        if (!nearest || depth < best) {
            nearest = l;
            best = depth;
        }
    }
    if (!nearest) return near;
    orbisk::Vec3 at = nearest->floatingTextSpawnPoint->Position();
    const PlacementPoint* first = nearest->SlotCount() > 0 ? nearest->Slot(0) : nullptr;
    const PlacementPoint* last = nearest->SlotCount() > 0 ? nearest->Slot(nearest->SlotCount() - 1) : nullptr;
    at.x = near.x;
    // With slots from x 0 to x 6, a point at x 8 starts its text at 6. The clamp needs the first
    // slot to lie no further right than the last.
    if (first && last)
        at.x = std::clamp(near.x, first->GetTransform().Position().x, last->GetTransform().Position().x);
    return at;
}

namespace {
// A flat text's ink reaches this far either side of its middle, in ems (figures and a sign).
constexpr float kInkHalfDepth = 0.45f;
// Room kept between a text and a piece, world units.
constexpr float kLaneMargin = 0.08f;
// A piece that has just landed settles from a little larger than it stands.
constexpr float kLandingSwell = 1.12f;
} // namespace

RisingTextLane LineManager::RisingTextLaneNear(orbisk::Vec3 near, float textSize) const {
    const orbisk::Vec3 start = RisingTextPointNear(near);
    // The line the text belongs to is the one its start lies just past; the next one above is the
    // nearest further back.
    const Line* own = nullptr;
    float ownZ = 0, aboveZ = 0;
    bool above = false;
    for (const auto& ref : lines) {
        const Line* l = ref.Get();
        if (!l) continue;
        const float z = l->GetTransform().Position().z;
        if (z <= start.z && (!own || z > ownZ)) {
            own = l;
            ownZ = z;
        }
    }
    if (!own) return {start, start + orbisk::Vec3{0, 0, laneTravel}};
    for (const auto& ref : lines)
        if (const Line* l = ref.Get()) {
            const float z = l->GetTransform().Position().z;
            if (z > ownZ && (!above || z < aboveZ)) {
                above = true;
                aboveZ = z;
            }
        }
    if (!above) aboveZ = ownZ + topLaneSpacing;
    // The text lies level with the middle of the pieces, where the lane between two lines is widest as
    // the camera sees it; a piece at the top of its pulse stands `pieceStretch` times its height.
    const float lineY = own->GetTransform().Position().y;
    const float reach = pieceHalfHeight * pieceStretch;
    const float planeY = lineY;
    // Where a point of the board looks to lie in the text's plane: along the camera's ray to it.
    const orbisk::Camera* cam = camera.Get();
    const auto inPlane = [&](orbisk::Vec3 p) {
        if (!cam) return p.z;
        const orbisk::Vec3 eye = cam->GetTransform().Position();
        if (std::fabs(p.y - eye.y) < 1e-4f) return p.z;
        const float t = (planeY - eye.y) / (p.y - eye.y);
        return eye.z + t * (p.z - eye.z);
    };
    const float depth = pieceHalfDepth * kLandingSwell;
    const float low = inPlane({start.x, lineY + reach, ownZ + depth});
    // Over the top line there are no pieces, only the board's room for texts.
    const float high = above ? inPlane({start.x, lineY - reach, aboveZ - depth}) : aboveZ;
    const float room = kInkHalfDepth * textSize + kLaneMargin;
    float from = low + room;
    float to = std::min(from + laneTravel, high - room);
    const bool fits = to >= from;
    if (!fits) from = to = 0.5f * (low + high);
    return {{start.x, planeY, from}, {start.x, planeY, to}, fits};
}

void LineManager::OnStart() { Invoke<&LineManager::CheckConnections>(0.1f); }

// Static, so a bounce can ask without holding the registry; a missing registry or timing falls
// back to the default.
float LineManager::CurrentTapDuration() {
    const LineManager* manager = instance.Get();
    const TapTiming* timing = manager ? manager->tapTiming.Get() : nullptr;
    return timing ? timing->GetClickSpeed() : TapTiming::kDefaultTapDuration;
}

float LineManager::CurrentTapBounceSeconds() { return TapBounce::Seconds(CurrentTapDuration()); }
