#pragma once
// The kit level: a level file that asks for the counter level's manager
// ("manager": "CounterLevel") instead of the merge board's, and lays out the
// framework's kit around it (leaderboard, floating texts, coin bursts, start
// cover, side mover, obstacle mover, chest). It is opened on its own
// (--level assets/levels/kit.json, or ?level=kit on the page) and is never
// in the game's level list.
//
//   {"manager": "CounterLevel", "name": "Kit Level",
//    "crefs": {"playerInLevelScore": "playerInLevelScore", "revealLeadderBoard": "revealLeaderboard",
//              "WinGameEvent": "winGame", "LoseGameEvent": "loseGame", "EndLevelEvent": "endLevel",
//              "playerMoney": "moneyReal", "rndVal": "testerValue",
//              "nuberOfUser": "nuberOfUser", "maxScoreClampValue": "maxScoreClampValue",
//              "playerMaxLevelScore": "playerMaxLevelScore", "playerTotalScore": "playerTotalScore"},
//    "nicknames": "data/nicknames.json",
//    "leaderboard": {"scoreCurve": {"keys": [...]}, "slideAnim": {"keys": [...]}, "rowSpacing": 118},
//    "sideMover": {"speed": 1},
//    "obstacle": {"pointA": [-3, 0, 0.8], "pointB": [3, 0, 0.8], "turnB": 90, "startDelay": 1, ...},
//    "chest": {"holdSeconds": 1.5},
//    "coins": {"perClick": 4, "perMoneyClick": 8}}
//
// The curves may also name a data file under the asset folder.

#include "platform/data/DataAsset.h"
#include "platform/data/JsonField.h"
#include "platform/math/Vec3.h"
#include "platform/tween/AnimationCurve.h"

#include <cstdint>
#include <filesystem>

namespace Tavel::Cref {
class CrefBrain;
class CrefEvent;
class CrefINT;
class CrefULONG;
} // namespace Tavel::Cref

namespace orbisk {

/// The shared variables the kit level uses.
struct KitLevelCrefs {
    Tavel::Cref::CrefINT* playerInLevelScore = nullptr;
    Tavel::Cref::CrefEvent* revealLeadderBoard = nullptr;
    Tavel::Cref::CrefEvent* WinGameEvent = nullptr;
    Tavel::Cref::CrefEvent* LoseGameEvent = nullptr;
    Tavel::Cref::CrefEvent* EndLevelEvent = nullptr;
    Tavel::Cref::CrefULONG* playerMoney = nullptr;
    Tavel::Cref::CrefINT* rndVal = nullptr;
    Tavel::Cref::CrefINT* nuberOfUser = nullptr;
    Tavel::Cref::CrefINT* maxScoreClampValue = nullptr;
    Tavel::Cref::CrefINT* playerMaxLevelScore = nullptr;
    Tavel::Cref::CrefINT* playerTotalScore = nullptr;
};

/// How the obstacle shuttles (ObstacleMover's authored values; turns are degrees about Y).
struct KitObstacle {
    Vec3 pointA{-3, 0, 0.8f};
    Vec3 pointB{3, 0, 0.8f};
    float turnA = 0;
    float turnB = 90;
    float startDelay = 1;
    float motionTime = 1;
    bool effectRotation = true;
    bool shakeBeforeMove = true;
    float shakeTime = 0.25f;
    float shakeAmount = 0.1f;
    float shakeRotAmount = 0.01f;
    float stayA = 3;
    float stayB = 3;
};

/// Everything the kit level file says.
struct KitLevelDescription {
    KitLevelCrefs crefs;
    AnimationCurve scoreCurve;
    AnimationCurve slideAnim;
    float rowSpacing = 118;
    float sideMoverSpeed = 1;
    KitObstacle obstacle;
    float chestHoldSeconds = 1.5f;
    std::int32_t clickCoins = 4;
    std::int32_t moneyCoins = 8;
};

/// Reads and checks a kit level file's object (the nickname table it names is loaded into the
/// leaderboard's data).
LoadResult<KitLevelDescription> ReadKitLevel(const JsonField& root, const std::filesystem::path& assetDir,
                                             const Tavel::Cref::CrefBrain& brain);

} // namespace orbisk
