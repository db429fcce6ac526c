/*
 * Keeps the on-screen labels in step with the level, the stars and the board, and shows a banner
 * when a line fills. Each update compares fresh values with those last shown and rewrites text
 * only on a difference. It then looks for lines newly full on the current board, and last runs
 * down the banner's time, which Announce may have set earlier in the same update.
 */
#include "core/LevelGoal.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "board/SlotLock.h"
#include "core/LastingLayer.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"

#include <cmath>
#include <cstdio>

namespace {
// Lines past this many are counted but not remembered as announced (boards have far fewer).
constexpr std::size_t kAnnouncedLines = 64;
// The banner fades over its last half second.
constexpr float kBannerFade = 0.5f;
} // namespace

// Counts afresh from the live managers and keeps no state; a missing manager leaves its counts at
// zero.
LevelGoal::Counts LevelGoal::CountBoard() {
    Counts c;
    if (PlacementPointManager* slots = PlacementPointManager::instance.Get())
        for (const auto& ref : slots->GetAllPlacementPoints()) {
            const PlacementPoint* slot = ref.Get();
            if (!slot || slot->GetPointType() != PlacementPointType::normal) continue;
            ++c.slots;
            const SlotLock* lock = slot->GetUnlockSystem();
            // A slot without a lock counts as bought, since nothing has to be opened.
            if (!lock || lock->GetIsUnlocked()) ++c.slotsBought;
        }
    if (LineManager* lines = LineManager::instance.Get())
        for (const auto& ref : lines->lines)
            if (const Line* line = ref.Get()) {
                ++c.lines;
                // Complete: every slot of the line bought and holding a piece (a locked slot holds none).
                bool complete = true;
                for (const auto& slot : line->placementPoints)
                    if (const PlacementPoint* p = slot.Get(); !p || !p->IsFull()) complete = false;
                if (complete) ++c.linesFull;
            }
    return c;
}

void LevelGoal::OnUpdate() {
    const int level = currentLevelIndex ? currentLevelIndex->Value() : 0;
    const int starCount = lasting ? lasting->Progress().stars : 0;
    // Both remembered values start at -1, so the first update writes the labels even for level 0
    // with no stars.
    if (level != shownLevel_ || starCount != shownStars_) {
        shownLevel_ = level;
        shownStars_ = starCount;
        // Widened before adding one, so the largest int index cannot overflow.
        if (orbisk::TextLabel* t = title.Get())
            t->SetText("Level " + std::to_string(static_cast<long long>(level) + 1));
        if (orbisk::TextLabel* s = stars.Get())
            s->SetText(starCount > 0 ? "\u2605 " + std::to_string(starCount) : std::string());
    }
    const Counts now = CountBoard();
    if (!(now == shown_)) {
        shown_ = now;
        if (orbisk::TextLabel* s = slots.Get())
            s->SetText(std::to_string(now.slotsBought) + "/" + std::to_string(now.slots));
        // 12 of 25 slots bought gives 0.48; a board without slots gets 0 instead of a division by
        // zero.
        if (orbisk::UiRect* fill = slotsFill.Get())
            fill->anchorMax.x =
                now.slots > 0 ? static_cast<float>(now.slotsBought) / static_cast<float>(now.slots) : 0.0f;
        if (orbisk::TextLabel* l = lines.Get())
            l->SetText("Lines " + std::to_string(now.linesFull) + "/" + std::to_string(now.lines));
    }
    if (LineManager* board = LineManager::instance.Get()) {
        if (board != board_) {
            board_ = board;
            boardAge_ = 0;
            announced_ = 0;
        }
        // Taken before this frame's time is added, so a new board's first update is never settled,
        // however long the frame was.
        const bool settled = boardAge_ >= kSettleSeconds;
        boardAge_ += GetEngine().GetClock().DeltaTime();
        for (std::size_t i = 0; i < board->lines.size() && i < kAnnouncedLines; ++i) {
            const Line* line = board->lines[i].Get();
            // The loop stops at 64 lines because a shift by 64 or more is undefined for this type;
            // line index 2 uses the bit of value 4.
            const unsigned long long bit = 1ull << i;
            // The multiplier pays from the moment every open slot of the line is full.
            if (!line || !line->IsAllUnlockedPointsFull() || (announced_ & bit)) continue;
            // Marked even while unsettled, so a line restored full stays unannounced on this
            // board.
            announced_ |= bit;
            if (settled) Announce(line->multiplier);
        }
    }
    if (bannerLeft_ <= 0) return;
    bannerLeft_ -= GetEngine().GetClock().DeltaTime();
    if (orbisk::TextLabel* b = banner.Get()) {
        b->Owner().SetActive(bannerLeft_ > 0);
        // With 0.25 seconds left the alpha is 0.5; above half a second the ratio passes 1 and is
        // capped.
        b->SetAlpha(std::fmin(1.0f, std::fmax(0.0f, bannerLeft_ / kBannerFade)));
    }
}

// A later call replaces the text and restarts the full time. Without a label it returns before
// setting the timer, so BannerShown does not report a banner nobody sees.
void LevelGoal::Announce(float multiplier) {
    orbisk::TextLabel* b = banner.Get();
    if (!b) return;
    char text[48];
    std::snprintf(text, sizeof text, "Line full: \u00d7%g", static_cast<double>(multiplier));
    b->SetText(text);
    b->Owner().SetActive(true);
    b->SetAlpha(1);
    bannerLeft_ = kBannerSeconds;
}
