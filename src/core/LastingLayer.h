#pragma once
// Progress that lasts between boards. Completing a board earns stars: every
// line earns one for being full and more for the high pieces it reached
// (merging is what makes them), and the money still on the board turns into
// stars too, so nothing earned on a board is thrown away by moving on. Every
// star makes every payout of every later board richer, for good.
//
// A completion is rewarded once: the lasting record notes the level it was
// for before the game moves to the next level, so a run killed anywhere in
// the change neither loses the stars nor earns them twice.

#include "core/LastingProgress.h"

#include <vector>

namespace orbisk {
class DataFolder;
}
namespace orbisk::nrbf {
class Writer;
}

namespace Tavel::Cref {
class CrefFLOAT;
}

/// How a completed board is rewarded (the game data's "lasting" section).
struct LastingRule {
    /// What each star adds to every payout: at 0.1, ten stars double it.
    double incomePerStar = 0.1;
    /// A full line earns a star, and one more for each of these piece levels its highest piece reaches.
    std::vector<int> lineStarLevels{5, 8};
};

/// What a completed board holds, as the reward reads it.
struct BoardTally {
    /// The highest piece level on each line.
    std::vector<int> topLevelOfLine;
    /// Money on the board when it is left.
    double leftover = 0;
    /// The board's price scale: the dearest price it showed. Money stars count the leftover in it.
    double priceScale = 0;
    /// What the board paid.
    double earned = 0;
    /// Its best line's payment.
    double bestLine = 0;
};

/// The stars a board earns.
struct StarAward {
    int lineStars = 0;
    int moneyStars = 0;
    int Total() const { return lineStars + moneyStars; }
    bool operator==(const StarAward&) const = default;
};

/// The stars `tally` earns under `rule`: the lines' stars, and one star for the leftover's first
/// price-scale's worth and one more each time it doubles (1, 3, 7, 15 ... prices' worth).
StarAward StarsFor(const LastingRule& rule, const BoardTally& tally);

/// The lasting record in play and the income it adds.
class LastingLayer {
public:
    LastingRule rule;
    /// The shared variable every payout is multiplied by (not saved: it follows from the stars).
    Tavel::Cref::CrefFLOAT* multiplier = nullptr;

    /// Reads the record (a damaged one is set aside and the player starts without stars) and sets
    /// the multiplier from it.
    void Load(orbisk::DataFolder* folder);
    /// Rewards the completion of level `levelIndex` with what `tally` earns, once: a level rewarded
    /// before earns nothing more. Saves the record and raises the multiplier; answers the award.
    StarAward Complete(int levelIndex, const BoardTally& tally, orbisk::DataFolder* folder);
    /// True when the completion of level `levelIndex` is already rewarded.
    bool Rewarded(int levelIndex) const { return progress_.levelsCompleted > levelIndex; }
    /// Every payout's factor: 1 plus each star's share.
    double Multiplier() const;
    /// The factor with `extraStars` more stars.
    double MultiplierWith(int extraStars) const;
    const LastingProgress& Progress() const { return progress_; }

    /// Counts one merge (the caller saves the record, see core/PlayRecord).
    void CountMerge();
    /// Adds `seconds` of play (the caller saves the record).
    void AddPlayTime(double seconds);
    /// Writes the record as it stands; `scratch` keeps its room between saves, so a save in play does
    /// not allocate.
    void Save(orbisk::DataFolder& folder, orbisk::nrbf::Writer& scratch) const;

private:
    void PublishMultiplier();

    LastingProgress progress_;
};
