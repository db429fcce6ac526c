#pragma once
// What was bought and when, and when each board was complete: watched after
// every frame of every run, for the state dump's "play" key. It is how a
// scripted run tells in what order it bought things (the balancing
// simulator's cross-check plays the simulator's moves through a headless run
// and compares the two). The lists are kept from the start, each entry a few
// numbers, with room for a long session made up front.
//
//   "play": {"purchases": [{"t": 12.5, "level": 0, "what": "slot", "slot": 6},
//                          {"t": 20.1, "level": 0, "what": "speed", "rank": 1}],
//            "complete": [{"t": 1150.2, "level": 0}]}

#include "platform/object/Object.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class PlacementPoint;
class PlacementPointManager;
class UpgradeCard;

namespace orbisk {

class Engine;
struct GameData;

/// The purchases and complete boards of one run.
class PlayLog {
public:
    enum class What : std::uint8_t { Slot, SpeedCard, AddCard };
    /// One purchase: when (game time), on which level, what, and which slot or the card's new rank.
    struct Purchase {
        double t = 0;
        int level = 0;
        What what = What::Slot;
        int slotOrRank = 0;
    };
    /// A board seen complete for the first time in its level.
    struct Complete {
        double t = 0;
        int level = 0;
    };

    PlayLog();
    /// Looks at the board after a frame: a lock opened or a card's rank risen since the last look is
    /// a purchase; a new level (or the first) is only taken note of.
    void AfterFrame(Engine& engine, const GameData& data);

    const std::vector<Purchase>& Purchases() const { return purchases_; }
    const std::vector<Complete>& Completions() const { return completions_; }
    /// "slot", "speed" or "add".
    static std::string_view Name(What what);
    /// The "play" key of the state dump.
    nlohmann::json Json() const;

private:
    void TakeNoteOfLevel(Engine& engine, const GameData& data);

    std::vector<Purchase> purchases_;
    std::vector<Complete> completions_;
    // The level being watched: its slot registry, level index, the slots still locked, the cards and their
    // ranks, and whether its board was seen complete.
    orbisk::Ref<PlacementPointManager> board_;
    int level_ = -1;
    int randomLevel_ = -1;
    std::vector<orbisk::Ref<PlacementPoint>> locked_;
    std::vector<std::pair<orbisk::Ref<UpgradeCard>, int>> cards_;
    bool complete_ = false;
};

} // namespace orbisk
