#pragma once
// What a level file says about its level, read and checked when the game's
// data loads, so a bad level file stops the game at start with a message
// naming the file and the field, never mid-run.
//
//   {"name": "Orbisk Board",
//    "numberColors": "data/numberColors.json",
//    "spawnLists": "data/spawnLists.json",
//    "unlockCost": "data/unlockCost.json",
//    "levels": 10,
//    "crefs": {"money": "money", "moneyReal": "moneyReal", "canAdd": "canAdd", "tutorial": "tutorial",
//    "unlockLevel": "unlockLevel",
//              "roundsToEarnMoney": "roundsToEarnMoney",
//              "speed": "speed", "currentSpeed": "currentSpeed", "speedUpgrade": "speedUpgrade"},
//    "speedList": "data/speed.json",
//    "cards": {"speed": "data/speedCard.json", "add": "data/addCard.json"},
//    "layout": {"slotSpacing": 1.3, "lineSpacing": 1.6, "boardTopZ": 4.0,
//               "trayZ": -4.6, "traySpacing": 1.5, "connectedSqueeze": 0.12,
//               "multiplierColumn": true, "multiplierSpacing": 2.5, "dotRoom": 0, "dotRecentre": 0,
//               "fitToScreen": true, "maxLineSpacing": 3.0,
//               "textLane": 0.65, "textHeight": 0.6, "textRiseTo": 2.2, "textCombineSeconds": 1.0,
//               "textSideStep": 1.25},
//    "look": {"colors": {...}, "colliders": {...}, "shapes": {...}, "ui": {...}},
//    "lines": [{"multiplier": 2, "defaultPlacementPointCount": 3,
//               "slots": [{"id": 0, "unlocked": true}, {"id": 1}, ...]}],
//    "tray": [{"id": 25}, ...],
//    "conveyors": {...}}
//
// A slot is locked unless "unlocked" is true; "lock": false gives a slot
// without a lock (always open); "kind": "main" marks a slot kept out of the
// board save. What the level must guarantee is checked here: unique slot ids,
// unlocked slots forming one run from each line's first slot, a colour for
// every run length a line can reach, and a non-empty spawn list for every
// column a line can unlock.
//
// "manager" picks the level's manager: "OrbiskLevelManager" (the merge
// board, also when left out) or "CounterLevel", whose file describes the
// kit level instead (KitLevel.h) and has none of the board's keys.

#include "app/ConveyorDescription.h"
#include "app/KitLevel.h"
#include "app/LevelLook.h"
#include "board/PlacementPointType.h"
#include "economy/NumberSpeed.h"
#include "numbers/NumberColors.h"
#include "numbers/NumberTableSpawnList.h"
#include "platform/data/DataAsset.h"
#include "platform/data/JsonField.h"
#include "progression/UnlockCost.h"
#include "progression/UpgradeIndividual.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tavel::Cref {
class CrefBrain;
class CrefBOOL;
class CrefEvent;
class CrefDOUBLE;
class CrefULONG;
class CrefFLOAT;
class CrefINT;
} // namespace Tavel::Cref

namespace orbisk {

/// Which price steps past their lists the two cards take (UpgradeCard::cardIndex).
constexpr std::int32_t kSpeedCardIndex = 0;
constexpr std::int32_t kAddCardIndex = 1;

/// One slot as the level file describes it.
struct SlotDescription {
    int id = 0;
    PlacementPointType kind = PlacementPointType::normal;
    bool hasLock = true;
    bool startUnlocked = false;
    /// Price factor of the slot's lock.
    float costMultiplier = 1.0f;
};

/// One line as the level file describes it.
struct LineDescription {
    float multiplier = 2.0f;
    int defaultPlacementPointCount = 3;
    std::vector<SlotDescription> slots;
};

/// Where things stand on the board, in world units (the board lies in the XZ plane).
struct BoardLayout {
    float slotSpacing = 1.3f;
    float lineSpacing = 1.6f;
    float boardTopZ = 4.0f;
    float trayZ = -4.6f;
    float traySpacing = 1.5f;
    /// Sideways place of the tray's centre.
    float trayX = 0.0f;
    /// How far each connected slot moves towards the first one, so a number reads as one word.
    float connectedSqueeze = 0.12f;
    /// The multiplier point keeps a column of its own, `multiplierSpacing` past the line's last
    /// slot, instead of following the opened slots and snapping behind a complete run. The column
    /// must clear the price badge of a line's last slot, which grows to the right with its price:
    /// from the slot's middle, half the badge's resting width plus the widest price ("$28.0M").
    bool multiplierColumn = false;
    float multiplierSpacing = 1.3f;
    /// Group dots: how far a piece moves left for each dot to its right, and how far every
    /// connected piece moves right for each dot of its line.
    float dotRoom = 0.4f;
    float dotRecentre = 0.3f;
    /// The camera frames the board between the money bar and the cards on every screen, and the
    /// lines spread from lineSpacing up to maxLineSpacing apart to fill the height there is.
    bool fitToScreen = false;
    float maxLineSpacing = 1.6f;
    /// Where a line's rising texts start: `textLane` from the row towards the line above, at
    /// height `textHeight`; they rise to height `textRiseTo`.
    float textLane = 0.0f;
    float textHeight = 1.2f;
    float textRiseTo = 5.0f;
    /// A payout this soon after a line's last text adds to that text instead of showing
    /// another (0: every payout shows its own); the texts that follow each other start
    /// `textSideStep` left and right of the number's middle in turn.
    float textCombineSeconds = 0.0f;
    float textSideStep = 0.0f;
};

/// The shared variables a level uses.
struct LevelCrefs {
    Tavel::Cref::CrefDOUBLE* money = nullptr;
    Tavel::Cref::CrefULONG* moneyReal = nullptr;
    Tavel::Cref::CrefBOOL* canAdd = nullptr;
    Tavel::Cref::CrefBOOL* tutorial = nullptr;
    Tavel::Cref::CrefINT* unlockLevel = nullptr;
    Tavel::Cref::CrefINT* roundsToEarnMoney = nullptr;
    Tavel::Cref::CrefINT* currentLevel = nullptr;
    /// The upgraded production speed (saved) and the speed the pulse and taps run at.
    Tavel::Cref::CrefFLOAT* speed = nullptr;
    Tavel::Cref::CrefFLOAT* currentSpeed = nullptr;
    /// The speed upgrade's rank.
    Tavel::Cref::CrefINT* speedUpgrade = nullptr;
    /// The add-piece card's rank, and the signal by which it asks the tray for a piece.
    Tavel::Cref::CrefINT* addCardRank = nullptr;
    Tavel::Cref::CrefEvent* spawnNumber = nullptr;
    /// What the level has paid so far (optional, key "levelEarnings").
    Tavel::Cref::CrefDOUBLE* levelEarnings = nullptr;
    /// The lasting factor on every payout, from the stars of completed boards (optional, key
    /// "lastingMultiplier").
    Tavel::Cref::CrefFLOAT* lastingMultiplier = nullptr;
};

/// A whole level, ready to build.
struct LevelDescription {
    std::string file;
    std::string name;
    /// Set for a level run by the counter level's manager (the kit level); the board fields are then unused.
    std::shared_ptr<const KitLevelDescription> kit;
    int levels = 10;
    /// The piece level from which a full line's leading piece adds to its multiplier (0: none).
    int leadBonusFrom = 0;
    const NumberColors* numberColors = nullptr;
    const NumberTableSpawnList* spawnLists = nullptr;
    const UnlockCost* unlockCost = nullptr;
    const NumberSpeed* speedList = nullptr;
    /// Price data of the speed card and of the add-piece card.
    const SO_Upgrade* speedCard = nullptr;
    const SO_Upgrade* addCard = nullptr;
    LevelCrefs crefs;
    BoardLayout layout;
    /// Colours, collider and mesh sizes, card names (LevelLook.h).
    LevelLook look;
    std::vector<LineDescription> lines;
    std::vector<SlotDescription> tray;
    /// The production line beside the board (ConveyorDescription.h); absent in bare test levels.
    ConveyorDescription conveyors;

    /// Slots of the longest line.
    std::size_t LongestLine() const;
};

/// Reads and checks a level file; data assets it names are loaded into `assets`.
LoadResult<LevelDescription> ReadLevelDescription(const JsonDocument& doc,
                                                  const std::filesystem::path& assetDir, AssetStore& assets,
                                                  const Tavel::Cref::CrefBrain& brain);

} // namespace orbisk
