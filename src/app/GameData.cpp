/*
 * Loads what game.json describes into a GameData: the shared variables first, then the optional
 * rule sections that name them, and the levels at once or in a later call. The order matters,
 * because each section looks its variables up by Id in the brain, which must already be filled.
 * Levels add their own assets to the same store and look variables up in the same brain. The first
 * field that is missing or out of range ends the load with an error, and values are checked before
 * they are stored.
 */
#include "app/GameData.h"

#include "app/CrefField.h"
#include "cref/CrefAssets.h"

namespace orbisk {

using Tavel::Cref::CrefBase;

namespace {

// Limits of the "lasting" section: a star may at most double the income, a line earns at
// most a handful of stars, and piece levels stay two-digit.
constexpr double kMaxIncomePerStar = 1.0;
// The limits are also spelled out in the error texts further down ("at most 8", "from 1 to 99",
// "from 0 to 1"), so a change here needs the same change there.
constexpr std::size_t kMaxLineStarLevels = 8;
constexpr int kMaxPieceLevel = 99;

// Reads the level files named in `list`, in list order. An absent list gives an empty result, not
// an error; the caller decides whether that is allowed. One bad file fails the whole list.
LoadResult<std::vector<LevelDescription>> LoadLevels(const std::filesystem::path& assetDir,
                                                     const JsonField& list, GameData& data) {
    std::vector<LevelDescription> levels;
    if (!list.Present()) return levels;
    ORBISK_TRY(count, list.ArraySize());
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(relative, list[i].AssetName());
        ORBISK_TRY(doc, LoadJsonFile(assetDir / relative));
        ORBISK_TRY(level, ReadLevelDescription(*doc, assetDir, data.assets, *data.brain));
        levels.push_back(std::move(level));
    }
    return levels;
}

// A number of seconds in the away rule, checked against `atLeast` (and above it unless `orEqual`).
LoadResult<double> Seconds(const JsonField& field, double atLeast, bool orEqual, const char* expected) {
    // Comparing positively and negating the result also refuses NaN, for which every comparison is
    // false. With `atLeast` 60, a value of 60 passes when `orEqual` is set and is refused
    // otherwise.
    ORBISK_TRY(value, field.Double());
    if (orEqual ? !(value >= atLeast) : !(value > atLeast)) return field.Fail(expected);
    return value;
}

// game.json "away": the rule of earnings while the game is closed.
LoadResult<void> LoadAwayRule(const JsonField& field, GameData& data) {
    if (!field.Present()) return {};
    ORBISK_TRY(away, field.Object());
    if (auto known = away.OnlyKeys({"lastSeen", "minimumSeconds", "incomeFraction", "capSeconds",
                                    "saveEverySeconds", "speed", "roundsToEarnMoney"});
        !known)
        return tl::unexpected(known.error());
    ORBISK_TRY(lastSeen, ReadCref<Tavel::Cref::CrefLONG>(away["lastSeen"], *data.brain, "LONG"));
    AwayRule rule;
    ORBISK_TRY(minimum, Seconds(away["minimumSeconds"], 0, true, "a number of seconds of 0 or more"));
    ORBISK_TRY(fraction, away["incomeFraction"].Double());
    if (!(fraction >= 0 && fraction <= 1))
        return away["incomeFraction"].Fail("a share of the income from 0 to 1");
    // The cap is checked against the minimum just read, so `minimumSeconds` must be read first. A
    // minimum of 60 with a cap of 60 is refused, since the cap has to lie above it.
    ORBISK_TRY(cap, Seconds(away["capSeconds"], minimum, false, "a number of seconds above minimumSeconds"));
    ORBISK_TRY(every, Seconds(away["saveEverySeconds"], 0, false, "a number of seconds above 0"));
    rule.minimumSeconds = minimum;
    rule.incomeFraction = fraction;
    rule.capSeconds = cap;
    rule.saveEverySeconds = every;
    // The board's idle income is read through the variables every level shares.
    ORBISK_TRY(speed, ReadCref<Tavel::Cref::CrefFLOAT>(away["speed"], *data.brain, "FLOAT"));
    ORBISK_TRY(rounds, ReadCref<Tavel::Cref::CrefINT>(away["roundsToEarnMoney"], *data.brain, "INT"));
    data.away = rule;
    data.lastSeen = lastSeen;
    data.awaySpeed = speed;
    data.awayRounds = rounds;
    return {};
}

// game.json "lasting": how completed boards are rewarded for good.
LoadResult<void> LoadLastingRule(const JsonField& field, GameData& data) {
    if (!field.Present()) return {};
    ORBISK_TRY(lasting, field.Object());
    if (auto known = lasting.OnlyKeys({"multiplier", "incomePerStar", "lineStarLevels"}); !known)
        return tl::unexpected(known.error());
    ORBISK_TRY(multiplier, ReadCref<Tavel::Cref::CrefFLOAT>(lasting["multiplier"], *data.brain, "FLOAT"));
    LastingLayer layer;
    ORBISK_TRY(perStar, lasting["incomePerStar"].Double());
    if (!(perStar >= 0 && perStar <= kMaxIncomePerStar))
        return lasting["incomePerStar"].Fail("a share of the income from 0 to 1 per star");
    layer.rule.incomePerStar = perStar;
    const JsonField levels = lasting["lineStarLevels"];
    ORBISK_TRY(count, levels.ArraySize());
    if (count > kMaxLineStarLevels) return levels.Fail("a list of at most 8 piece levels");
    // Emptied first so that the rule holds just the file's levels, whatever a new rule starts
    // with. An empty list is accepted and gives no star levels.
    layer.rule.lineStarLevels.clear();
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(level, levels[i].Int());
        if (level < 1 || level > kMaxPieceLevel) return levels[i].Fail("a piece level from 1 to 99");
        layer.rule.lineStarLevels.push_back(level);
    }
    layer.multiplier = multiplier;
    data.lasting = std::move(layer);
    return {};
}

} // namespace

LoadResult<std::unique_ptr<GameData>> LoadGameData(const std::filesystem::path& assetDir, DataFolder* folder,
                                                   const std::optional<std::filesystem::path>& levelFile,
                                                   LevelLoading levels) {
    auto data = std::make_unique<GameData>();
    ORBISK_TRY(gameDoc, LoadJsonFile(assetDir / "game.json"));
    const JsonField game = JsonField::Root(*gameDoc);
    ORBISK_TRY(gameObject, game.Object());

    // The asset store owns the brain; `data->brain` only points at it and is valid as long as
    // `data->assets` is.
    data->brain = &data->assets.Add(std::make_unique<Tavel::Cref::CrefBrain>());
    data->brain->SetName("CrefBrain");
    data->brain->SetSaveFolder(folder);
    ORBISK_TRY(crefFile, gameObject["crefs"].AssetName());
    ORBISK_TRY(crefDoc, LoadJsonFile(assetDir / crefFile));
    // Fills the brain. Every ReadCref below depends on this, as a lookup before it would find
    // nothing.
    if (auto loaded = Tavel::Cref::LoadCrefAssets(*crefDoc, data->assets, *data->brain, folder); !loaded)
        return tl::unexpected(loaded.error());

    ORBISK_TRY(current, ReadCref<Tavel::Cref::CrefINT>(gameObject["currentLevelIndex"], *data->brain, "INT"));
    ORBISK_TRY(rnd, ReadCref<Tavel::Cref::CrefINT>(gameObject["rndLevelIndex"], *data->brain, "INT"));
    ORBISK_TRY(awake,
               ReadCref<Tavel::Cref::CrefEvent>(gameObject["postGameAwakeEvent"], *data->brain, "EVENT"));
    data->currentLevelIndex = current;
    data->rndLevelIndex = rnd;
    data->postGameAwakeEvent = awake;

    const JsonField loader = gameObject["loader"];
    if (loader.Present()) {
        ORBISK_TRY(count, loader.ArraySize());
        for (std::size_t i = 0; i < count; ++i) {
            // A blank entry keeps its place as a null pointer, so the entries after it keep their
            // index: a blank between two variables gives three entries, the middle one null. Code
            // walking `loader` must expect nulls.
            if (!loader[i].Present()) {
                data->loader.push_back(nullptr);
                continue;
            }
            ORBISK_TRY(cref, ReadCref<CrefBase>(loader[i], *data->brain, "Cref"));
            data->loader.push_back(cref);
        }
    }

    if (auto away = LoadAwayRule(gameObject["away"], *data); !away) return tl::unexpected(away.error());
    if (auto lasting = LoadLastingRule(gameObject["lasting"], *data); !lasting)
        return tl::unexpected(lasting.error());

    const JsonField fresh = gameObject["freshEachLevel"];
    const JsonField savesOf = gameObject["savesOfLevel"];
    // The two keys come together or not at all. The error is reported on the one that is missing.
    if (fresh.Present() != savesOf.Present())
        return (fresh.Present() ? savesOf : fresh)
            .Fail("present together with the other of \"freshEachLevel\" "
                  "and \"savesOfLevel\"");
    if (savesOf.Present()) {
        ORBISK_TRY(marker, ReadCref<Tavel::Cref::CrefINT>(savesOf, *data->brain, "INT"));
        data->levelSaves.savesOfLevel = marker;
        ORBISK_TRY(count, fresh.ArraySize());
        for (std::size_t i = 0; i < count; ++i) {
            ORBISK_TRY(cref, ReadCref<CrefBase>(fresh[i], *data->brain, "Cref"));
            // The level index itself carries over, or a level change would undo itself.
            if (cref == data->currentLevelIndex || cref == data->rndLevelIndex || cref == marker)
                return fresh[i].Fail("a variable other than the level indices and \"savesOfLevel\"");
            data->levelSaves.freshEachLevel.push_back(cref);
        }
    }

    // Here the data is complete except for its levels, which stay empty until the caller runs
    // LoadGameLevels on it.
    if (levels == LevelLoading::Later) return data;
    if (auto loaded = LoadGameLevels(*data, assetDir, levelFile); !loaded)
        return tl::unexpected(loaded.error());
    return data;
}

// Works on data whose brain is already filled, either at the end of LoadGameData or in a later
// call. It reads game.json again, so nothing of the document has to be kept in between.
LoadResult<void> LoadGameLevels(GameData& data, const std::filesystem::path& assetDir,
                                const std::optional<std::filesystem::path>& levelFile) {
    // A single level file takes the place of the game's whole list, and the random and generated
    // levels are not read. Its path is used as given, not below `assetDir`, though the level's own
    // assets are still looked up there.
    if (levelFile) {
        ORBISK_TRY(doc, LoadJsonFile(*levelFile));
        ORBISK_TRY(level, ReadLevelDescription(*doc, assetDir, data.assets, *data.brain));
        data.levels.push_back(std::move(level));
        return {};
    }
    ORBISK_TRY(gameDoc, LoadJsonFile(assetDir / "game.json"));
    const JsonField game = JsonField::Root(*gameDoc);
    ORBISK_TRY(levels, LoadLevels(assetDir, game["levels"], data));
    // Catches both an absent list and an empty one, as LoadLevels returns the same for either.
    if (levels.empty()) return game["levels"].Fail("a list of at least one level file");
    ORBISK_TRY(randomLevels, LoadLevels(assetDir, game["randomLevels"], data));
    if (const JsonField rules = game["generated"]; rules.Present()) {
        // The generator is given the number of fixed levels, so it must be read before `levels` is
        // moved away below.
        ORBISK_TRY(generator,
                   LevelGenerator::Read(rules, assetDir, static_cast<int>(levels.size()), *data.brain));
        data.generated = std::move(generator);
    }
    // Stored last, when nothing can fail any more, so an error above leaves both level lists in
    // `data` untouched.
    data.levels = std::move(levels);
    data.randomLevels = std::move(randomLevels);
    return {};
}

} // namespace orbisk
