/*
 * Turns a kit level's parsed JSON into a KitLevelDescription, stopping at the first field that
 * fails and passing its error up. Shared variables are looked up in the CrefBrain, curves come
 * inline or from a file under the asset folder, and small helpers check the number ranges. The
 * fallbacks are the member initialisers of the description structs, so a default is changed there
 * and not here. Nicknames take another path: they go into the leaderboard's own data, not into the
 * returned description.
 */
#include "app/KitLevel.h"

#include "app/CrefField.h"
#include "cref/Crefs.h"
#include "leaderboard/Data.h"
#include "leaderboard/LeaderboardController.h"

namespace orbisk {

namespace {

// Passes an error up from a call whose success carries no value. `ok_` lives only inside the if,
// so one function can use the macro several times. An else written after it would bind to this
// hidden if.
#define ORBISK_KIT_TRY_VOID(expr)                                                                            \
    if (auto ok_ = (expr); !ok_) return tl::unexpected(ok_.error())

// The keys belong to the file format, odd spellings included, and must match the level file letter
// for letter. The result holds bare pointers, so the variables must outlive it.
LoadResult<KitLevelCrefs> ReadCrefs(const JsonField& field, const Tavel::Cref::CrefBrain& brain) {
    using namespace Tavel::Cref;
    ORBISK_TRY(object, field.Object());
    KitLevelCrefs c;
    ORBISK_TRY(score, ReadCref<CrefINT>(object["playerInLevelScore"], brain, "INT"));
    ORBISK_TRY(reveal, ReadCref<CrefEvent>(object["revealLeadderBoard"], brain, "EVENT"));
    ORBISK_TRY(win, ReadCref<CrefEvent>(object["WinGameEvent"], brain, "EVENT"));
    ORBISK_TRY(lose, ReadCref<CrefEvent>(object["LoseGameEvent"], brain, "EVENT"));
    ORBISK_TRY(end, ReadCref<CrefEvent>(object["EndLevelEvent"], brain, "EVENT"));
    ORBISK_TRY(money, ReadCref<CrefULONG>(object["playerMoney"], brain, "ULONG"));
    ORBISK_TRY(tester, ReadCref<CrefINT>(object["rndVal"], brain, "INT"));
    ORBISK_TRY(users, ReadCref<CrefINT>(object["nuberOfUser"], brain, "INT"));
    ORBISK_TRY(clamp, ReadCref<CrefINT>(object["maxScoreClampValue"], brain, "INT"));
    ORBISK_TRY(best, ReadCref<CrefINT>(object["playerMaxLevelScore"], brain, "INT"));
    ORBISK_TRY(total, ReadCref<CrefINT>(object["playerTotalScore"], brain, "INT"));
    c.playerInLevelScore = score;
    c.revealLeadderBoard = reveal;
    c.WinGameEvent = win;
    c.LoseGameEvent = lose;
    c.EndLevelEvent = end;
    c.playerMoney = money;
    c.rndVal = tester;
    c.nuberOfUser = users;
    c.maxScoreClampValue = clamp;
    c.playerMaxLevelScore = best;
    c.playerTotalScore = total;
    // The table needs its 24 zero scores at the bottom.
    if (users->DefaultValue() < Tavel::UI::Leaderboard::LeaderboardController::kZeroTail)
        return object["nuberOfUser"].Fail("a variable whose default is at least 24 users");
    return c;
}

// A string is taken as a file name relative to assetDir, and other values are read as a curve
// written in place. Only one step is followed: the root of the named file must itself be a curve,
// not another file name.
LoadResult<AnimationCurve> ReadCurve(const JsonField& field, const std::filesystem::path& assetDir) {
    // Present() comes first because Raw() is dereferenced right after it.
    if (field.Present() && field.Raw()->is_string()) {
        ORBISK_TRY(relative, field.AssetName());
        ORBISK_TRY(doc, LoadJsonFile(assetDir / relative));
        return ReadAnimationCurve(JsonField::Root(*doc));
    }
    return ReadAnimationCurve(field);
}

LoadResult<float> Positive(const JsonField& field, float fallback) {
    ORBISK_TRY(value, field.Float(fallback));
    // Written as a negated comparison so that NaN fails too; `value <= 0` would let it through.
    if (!(value > 0)) return field.Fail("a number above 0");
    return value;
}

// Unlike Positive, this accepts 0, so a delay, a stay or a shake amount can be set to nothing.
LoadResult<float> NotNegative(const JsonField& field, float fallback) {
    ORBISK_TRY(value, field.Float(fallback));
    if (!(value >= 0)) return field.Fail("a number of 0 or more");
    return value;
}

// A missing point takes the fallback whole. One that is present must give three numbers, as single
// axes have no default: [1, 2] is an error.
LoadResult<Vec3> Point(const JsonField& field, Vec3 fallback) {
    if (!field.Present()) return fallback;
    ORBISK_TRY(count, field.ArraySize());
    if (count != 3) return field.Fail("a point [x, y, z]");
    Vec3 p;
    // The index is spelled as std::size_t because a plain 0 is also a null pointer constant and
    // could match the overload that takes a key.
    ORBISK_TRY(x, field[std::size_t{0}].Float());
    ORBISK_TRY(y, field[std::size_t{1}].Float());
    ORBISK_TRY(z, field[std::size_t{2}].Float());
    p = {x, y, z};
    return p;
}

// Without an obstacle section the struct's defaults stand. With one, each missing key falls back
// to the same default, so a file may change just a few values.
LoadResult<KitObstacle> ReadObstacle(const JsonField& field) {
    KitObstacle o;
    if (!field.Present()) return o;
    ORBISK_TRY(object, field.Object());
    // A misspelled key is reported here instead of quietly leaving its default in force.
    ORBISK_KIT_TRY_VOID(
        object.OnlyKeys({"pointA", "pointB", "turnA", "turnB", "startDelay", "motionTime", "effectRotation",
                         "shakeBeforeMove", "shakeTime", "shakeAmount", "shakeRotAmount", "stayA", "stayB"}));
    ORBISK_TRY(a, Point(object["pointA"], o.pointA));
    ORBISK_TRY(b, Point(object["pointB"], o.pointB));
    ORBISK_TRY(turnA, object["turnA"].Float(o.turnA));
    ORBISK_TRY(turnB, object["turnB"].Float(o.turnB));
    ORBISK_TRY(startDelay, NotNegative(object["startDelay"], o.startDelay));
    // The time of a move has to be above 0, while the waits around it may be 0.
    ORBISK_TRY(motionTime, Positive(object["motionTime"], o.motionTime));
    ORBISK_TRY(effectRotation, object["effectRotation"].Bool(o.effectRotation));
    ORBISK_TRY(shakeBeforeMove, object["shakeBeforeMove"].Bool(o.shakeBeforeMove));
    ORBISK_TRY(shakeTime, NotNegative(object["shakeTime"], o.shakeTime));
    ORBISK_TRY(shakeAmount, NotNegative(object["shakeAmount"], o.shakeAmount));
    ORBISK_TRY(shakeRot, NotNegative(object["shakeRotAmount"], o.shakeRotAmount));
    ORBISK_TRY(stayA, NotNegative(object["stayA"], o.stayA));
    ORBISK_TRY(stayB, NotNegative(object["stayB"], o.stayB));
    o.pointA = a;
    o.pointB = b;
    o.turnA = turnA;
    o.turnB = turnB;
    o.startDelay = startDelay;
    o.motionTime = motionTime;
    o.effectRotation = effectRotation;
    o.shakeBeforeMove = shakeBeforeMove;
    o.shakeTime = shakeTime;
    o.shakeAmount = shakeAmount;
    o.shakeRotAmount = shakeRot;
    o.stayA = stayA;
    o.stayB = stayB;
    return o;
}

} // namespace

LoadResult<KitLevelDescription> ReadKitLevel(const JsonField& root, const std::filesystem::path& assetDir,
                                             const Tavel::Cref::CrefBrain& brain) {
    ORBISK_TRY(object, root.Object());
    // "manager" and "name" are accepted here but not read by this function.
    ORBISK_KIT_TRY_VOID(object.OnlyKeys(
        {"manager", "name", "crefs", "nicknames", "leaderboard", "sideMover", "obstacle", "chest", "coins"}));
    KitLevelDescription d;
    ORBISK_TRY(crefs, ReadCrefs(object["crefs"], brain));
    d.crefs = crefs;

    ORBISK_TRY(nickFile, object["nicknames"].AssetName());
    ORBISK_TRY(nickDoc, LoadJsonFile(assetDir / nickFile));
    // This fills data outside `d`, so the names are already in place if a later field fails.
    ORBISK_KIT_TRY_VOID(Tavel::UI::Leaderboard::Data::ReadNicknames(JsonField::Root(*nickDoc)));

    ORBISK_TRY(board, object["leaderboard"].Object());
    ORBISK_KIT_TRY_VOID(board.OnlyKeys({"scoreCurve", "slideAnim", "rowSpacing"}));
    ORBISK_TRY(scoreCurve, ReadCurve(board["scoreCurve"], assetDir));
    ORBISK_TRY(slideAnim, ReadCurve(board["slideAnim"], assetDir));
    ORBISK_TRY(rowSpacing, Positive(board["rowSpacing"], d.rowSpacing));
    d.scoreCurve = std::move(scoreCurve);
    d.slideAnim = std::move(slideAnim);
    d.rowSpacing = rowSpacing;

    // The side mover, chest and coins sections are optional: each is opened only when present, and
    // otherwise the values set in KitLevelDescription stay.
    if (object["sideMover"].Present()) {
        ORBISK_TRY(mover, object["sideMover"].Object());
        ORBISK_KIT_TRY_VOID(mover.OnlyKeys({"speed"}));
        ORBISK_TRY(speed, Positive(mover["speed"], d.sideMoverSpeed));
        d.sideMoverSpeed = speed;
    }
    ORBISK_TRY(obstacle, ReadObstacle(object["obstacle"]));
    d.obstacle = obstacle;
    if (object["chest"].Present()) {
        ORBISK_TRY(chest, object["chest"].Object());
        ORBISK_KIT_TRY_VOID(chest.OnlyKeys({"holdSeconds"}));
        ORBISK_TRY(hold, Positive(chest["holdSeconds"], d.chestHoldSeconds));
        d.chestHoldSeconds = hold;
    }
    if (object["coins"].Present()) {
        ORBISK_TRY(coins, object["coins"].Object());
        ORBISK_KIT_TRY_VOID(coins.OnlyKeys({"perClick", "perMoneyClick"}));
        ORBISK_TRY(perClick, coins["perClick"].Int(d.clickCoins));
        ORBISK_TRY(perMoney, coins["perMoneyClick"].Int(d.moneyCoins));
        // A click may give 0 coins, but a money click gives at least 1. Both ends are included, so
        // 100 passes and 101 fails.
        if (perClick < 0 || perClick > 100) return coins["perClick"].Fail("a number of coins from 0 to 100");
        if (perMoney < 1 || perMoney > 100)
            return coins["perMoneyClick"].Fail("a number of coins from 1 to 100");
        d.clickCoins = perClick;
        d.moneyCoins = perMoney;
    }
    return d;
}

} // namespace orbisk
