#pragma once
// The statistics card on the settings sheet: how long the player has played,
// what every board paid (the current one so far included), how many boards
// they completed, the merges they made and the best payment a line ever made.
// The lasting record holds the lifetime figures; the current board adds what
// it earned and its best line so far. The card is made with the sheet and
// goes with it, and its texts change at most once a second while it is up.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <string>

class LastingLayer;

namespace orbisk {
class TextLabel;
}

namespace Tavel::Cref {
class CrefDOUBLE;
}

/// Fills the statistics card's values.
class StatsCard : public orbisk::Component {
public:
    /// The lifetime figures (none: the card shows the current board's alone).
    const LastingLayer* lasting = nullptr;
    /// What the current board has paid so far.
    const Tavel::Cref::CrefDOUBLE* levelEarnings = nullptr;

    /// The value labels, one per row.
    orbisk::Ref<orbisk::TextLabel> played;
    orbisk::Ref<orbisk::TextLabel> earned;
    orbisk::Ref<orbisk::TextLabel> levels;
    orbisk::Ref<orbisk::TextLabel> merges;
    orbisk::Ref<orbisk::TextLabel> bestLine;

    /// "45s", "12m 05s", "3h 07m": the time played as a player reads it.
    static std::string PlayTimeText(double seconds);

    void OnStart() override { Refresh(); }
    void OnUpdate() override;
    /// Writes every value from the figures as they are now.
    void Refresh();

private:
    double sinceRefresh_ = 0;
};
