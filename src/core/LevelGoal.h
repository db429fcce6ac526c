#pragma once
// The goal in sight: which board this is and how far it is from complete.
// A corner of the screen names the level, fills a bar as the slots are bought
// and counts the lines complete (every slot bought and full) against what the board has (a
// board is complete when both are all), with the stars carried from earlier
// boards; and the first time each line's open slots are all full, a banner
// says what a full line is worth ("Line full: ×2"), so the player learns the
// rule the moment it pays.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace Tavel::Cref {
class CrefINT;
}
class LastingLayer;

/// Shows the level's progress toward complete and announces full lines.
class LevelGoal : public orbisk::Component {
public:
    /// How long the full-line banner stays, in seconds.
    static constexpr float kBannerSeconds = 2.5f;
    /// A board's first moments: its saved pieces come back, and lines full then are not announced.
    static constexpr float kSettleSeconds = 0.5f;

    /// "Level 2".
    orbisk::Ref<orbisk::TextLabel> title;
    /// "12/25" on a bar that fills as the slots are bought.
    orbisk::Ref<orbisk::TextLabel> slots;
    orbisk::Ref<orbisk::UiRect> slotsFill;
    /// "Lines 2/5".
    orbisk::Ref<orbisk::TextLabel> lines;
    /// "★ 14", the stars carried from completed boards (empty before the first).
    orbisk::Ref<orbisk::TextLabel> stars;
    /// "Line full: ×2", shown for a moment.
    orbisk::Ref<orbisk::TextLabel> banner;
    Tavel::Cref::CrefINT* currentLevelIndex = nullptr;
    /// The stars so far (optional), shown beside the level's name.
    const LastingLayer* lasting = nullptr;

    /// What the board counts now.
    struct Counts {
        int slotsBought = 0, slots = 0, linesFull = 0, lines = 0;
        bool operator==(const Counts&) const = default;
    };
    static Counts CountBoard();
    const Counts& Shown() const { return shown_; }
    /// True while the banner is up.
    bool BannerShown() const { return bannerLeft_ > 0; }

    void OnUpdate() override;

private:
    void Announce(float multiplier);

    Counts shown_{-1, -1, -1, -1};
    int shownLevel_ = -1;
    int shownStars_ = -1;
    // Lines known full on this board: a line that fills again after a drag does not announce twice.
    unsigned long long announced_ = 0;
    // The board the lines belong to, and how long it has been up: what a restored board holds
    // when it comes back is not news.
    const void* board_ = nullptr;
    float boardAge_ = 0;
    float bannerLeft_ = 0;
};
