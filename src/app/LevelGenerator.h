#pragma once
// The levels past the authored ones: a new board for every index, made from
// the index alone by the rules of game.json's "generated" object. One
// authored level (the base) gives the look, the layout, the tray, the
// production line and the price lists every generated board starts from;
// each generated level then has as many lines and columns as its step
// allows, higher multipliers, higher prices, higher pieces from the tray and
// the next palette of the list.
//
//   "generated": {
//     "base": "levels/level5.json",
//     "name": "Orbisk Board",
//     "lines": {"from": 6, "every": 4, "most": 7},
//     "columns": {"from": 6, "every": 0, "most": 6},
//     "multipliers": {"step": 1, "most": 9},
//     "prices": {"factor": 1.06},
//     "spawns": {"every": 5, "highest": 7},
//     "palettes": [{"numberColors": {...}, "colors": {...}, "ui": {...}}, ...]}
//
// The step n counts the generated levels: 1 for the first past the authored
// ones. Generated level n is the base with
//  - "lines", "columns": `from` (the base's count when left out) plus one every
//    `every` steps (0: never), up to `most` (at most kMostLines and
//    kMostColumns, what a phone shows of the board). The lines past the base's copy its
//    last line; the columns past a line's end are locked slots priced a step
//    more than the one before. The base's slots keep their ids, new slots take
//    ids after the base's highest, so a board the size of the base is saved
//    exactly like it. The top line moves up by a line's spacing for each line
//    past the base's, so the tray and the production line stay where they were.
//  - "multipliers": each line's multiplier plus `step` x n, never above `most`
//    (and never below the base's own).
//  - "prices": every price (the unlock prices, their surcharge, both cards'
//    lists) times `factor` (above 1) to the n, rounded to whole money and never past the
//    largest price a save can hold. A board with more slots to buy than the
//    base stretches the base's unlock prices over its purchases: the first and
//    the last cost what the base's first and last do, the ones between follow
//    the base's list, so an added line adds purchases, not a steeper climb.
//  - "spawns": every entry of the spawn lists raised by one every `every`
//    steps, never above piece level `highest` (and never below its own).
//  - "palettes": level n wears palette (n - 1) modulo their number: its
//    "numberColors" (a whole palette, NumberColors.h) and the look's "colors"
//    and "ui" keys it names, over the base's.
//
// The result is a level file, read by the same loader as the authored ones,
// so it passes the same checks. Everything is computed from the index with
// whole numbers and single IEEE operations (no library powers or platform
// random numbers), so an index gives the same board on every machine.

#include "app/LevelDescription.h"
#include "platform/data/DataAsset.h"
#include "platform/data/JsonField.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Tavel::Cref {
class CrefBrain;
}

namespace orbisk {

/// A count that grows with the step: `from`, one more every `every` steps (never when 0), at most `most`.
struct GrowthRule {
    int from = 1;
    int every = 0;
    int most = 1;

    /// The count at step `step`.
    int At(std::int64_t step) const;
    /// The first step at which the count has stopped growing.
    std::int64_t Full() const;
};

/// The rules of game.json's "generated" object, as read.
struct GeneratedLevelRules {
    std::string name;
    GrowthRule lines;
    GrowthRule columns;
    double multiplierStep = 0;
    double mostMultiplier = 0;
    double priceFactor = 1;
    int spawnEvery = 0;
    int highestSpawn = 0;
    /// Each an object with "numberColors", "colors" and "ui", any of them left out.
    std::vector<nlohmann::json> palettes;
};

/// Makes the level file, and so the description, of every level past the authored ones.
class LevelGenerator {
public:
    /// The widest board a phone shows with readable digits: six columns, as the widest authored board.
    static constexpr int kMostColumns = 6;
    /// The most lines the board's layout takes on a phone: with the authored six-line layout a
    /// seventh line only closes up the spacing the six spread to on a 9:19.5 screen, an eighth
    /// draws every text on the board smaller.
    static constexpr int kMostLines = 7;

    /// Reads the rules at `field` (game.json's "generated"); the first generated level comes after
    /// `authoredLevels`. The base level file and the data files it names are read from `assetDir`.
    /// The rules are checked by making the smallest board and the fully grown one in every palette.
    static LoadResult<LevelGenerator> Read(const JsonField& field, const std::filesystem::path& assetDir,
                                           int authoredLevels, const Tavel::Cref::CrefBrain& brain);

    /// The index of the first generated level (the number of authored levels).
    int FirstIndex() const { return firstIndex_; }
    const GeneratedLevelRules& Rules() const { return rules_; }

    /// The level file of level `index` (an index before FirstIndex() gives the first generated level's).
    JsonDocument LevelFile(int index) const;
    /// Level `index` read and checked as any level file; its data assets go into `assets`.
    LoadResult<LevelDescription> Generate(int index, AssetStore& assets,
                                          const Tavel::Cref::CrefBrain& brain) const;

private:
    /// What the base level says, as its loader read it.
    struct Base {
        std::vector<LineDescription> lines;
        int nextId = 0; // the first id no slot of the base uses
        std::vector<std::uint64_t> unlockCosts;
        std::uint64_t unlockAdditive = 0;
        std::vector<std::uint64_t> speedCardCosts;
        std::vector<std::uint64_t> addCardCosts;
        std::vector<std::vector<int>> spawnLists;
        float boardTopZ = 0;
        float lineSpacing = 0;
    };

    LevelGenerator() = default;

    nlohmann::json Lines(std::int64_t step, std::size_t& purchasable) const;

    /// The base level file with every data file it names written in place.
    nlohmann::json file_;
    Base base_;
    std::filesystem::path assetDir_;
    GeneratedLevelRules rules_;
    int firstIndex_ = 0;
};

} // namespace orbisk
