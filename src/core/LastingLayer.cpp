#include "core/LastingLayer.h"

#include "cref/Crefs.h"
#include "platform/storage/RecordFile.h"

#include <algorithm>
#include <cmath>

namespace {
// The most stars one board's leftover turns into: 2^30 price-scales' worth is far past any board.
constexpr int kMaxMoneyStars = 30;
} // namespace

StarAward StarsFor(const LastingRule& rule, const BoardTally& tally) {
    StarAward award;
    for (const int top : tally.topLevelOfLine) {
        award.lineStars += 1;
        for (const int level : rule.lineStarLevels)
            if (top >= level) award.lineStars += 1;
    }
    if (tally.priceScale > 0 && std::isfinite(tally.leftover) && tally.leftover > 0) {
        const double worth = std::log2(1.0 + tally.leftover / tally.priceScale);
        award.moneyStars = std::isfinite(worth) ? std::clamp(static_cast<int>(worth), 0, kMaxMoneyStars) : 0;
    }
    return award;
}

void LastingLayer::Load(orbisk::DataFolder* folder) {
    progress_ = folder ? orbisk::ReadOrStartRecordFile<LastingProgressCodec>(
                             *folder, LastingProgress::kFileName, "started without stars")
                       : LastingProgress{};
    PublishMultiplier();
}

StarAward LastingLayer::Complete(int levelIndex, const BoardTally& tally, orbisk::DataFolder* folder) {
    if (levelIndex < 0 || levelIndex >= LastingProgress::kMaxLevels || Rewarded(levelIndex)) return {};
    const StarAward award = StarsFor(rule, tally);
    LastingProgress next = progress_;
    next.levelsCompleted = levelIndex + 1;
    const std::int64_t stars = static_cast<std::int64_t>(next.stars) + award.Total();
    // Kept inside what the reader accepts, so the record always reads back.
    next.stars = static_cast<std::int32_t>(std::min<std::int64_t>(stars, LastingProgress::kMaxStars));
    next.lastLineStars = award.lineStars;
    next.lastMoneyStars = award.moneyStars;
    if (std::isfinite(tally.earned) && tally.earned > 0) next.totalEarned += tally.earned;
    if (std::isfinite(tally.bestLine)) next.bestLine = std::max(next.bestLine, tally.bestLine);
    // Kept even when the write fails (a full disk): this run plays on with the stars it earned.
    progress_ = next;
    if (folder) orbisk::WriteRecordFile<LastingProgressCodec>(*folder, LastingProgress::kFileName, progress_);
    PublishMultiplier();
    return award;
}

void LastingLayer::CountMerge() {
    // Kept inside what the reader accepts, so the record always reads back.
    if (progress_.merges < LastingProgress::kMaxMerges) ++progress_.merges;
}

void LastingLayer::AddPlayTime(double seconds) {
    if (!(seconds > 0)) return;
    progress_.secondsPlayed = std::min(progress_.secondsPlayed + seconds, LastingProgress::kMaxSecondsPlayed);
}

void LastingLayer::Save(orbisk::DataFolder& folder, orbisk::nrbf::Writer& scratch) const {
    orbisk::WriteRecordFile<LastingProgressCodec>(folder, LastingProgress::kFileName, progress_, scratch);
}

double LastingLayer::Multiplier() const { return MultiplierWith(0); }

double LastingLayer::MultiplierWith(int extraStars) const {
    return 1.0 + rule.incomePerStar * static_cast<double>(progress_.stars + extraStars);
}

void LastingLayer::PublishMultiplier() {
    if (multiplier) multiplier->SetValue(static_cast<float>(Multiplier()));
}
