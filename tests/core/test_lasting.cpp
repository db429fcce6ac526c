/*
 * Checks the progress that outlasts a level: how a finished board is turned into stars, how those
 * add up to a multiplier, and how the record is stored. The first test feeds plain tallies to the
 * star rule, and the second runs the same kind of tally through the layer, where the order of
 * completed levels matters. The last one encodes records and reads them back, expecting values
 * outside the allowed ranges to be refused on reading.
 */
#include "core/LastingLayer.h"
#include "core/LastingProgress.h"
#include "core/SaveRecord.h"
#include "platform/nrbf/RecordCodec.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One row of the table: a board's top piece per line and its leftover, against the expected pair
// of line stars and leftover stars.
struct StarCase {
    const char* name;
    std::vector<int> tops;
    double leftover;
    double priceScale;
    StarAward expected;
};

// A line's stars: one for being full and one for each threshold (5, 8) its top piece reaches. The
// leftover: one star for its first price-scale, one more each time it doubles; nothing without a scale.
TEST(LastingStars, LinesAndLeftover) {
    // The thresholds row gives 2 for the 5, 3 each for the 8 and the 9, and 1 for the 4, so 9 in
    // all. For 300 at a scale of 100, the first star comes at 100 and the second at 200, while a
    // third would need 400. The largest double shows the cap of 30, and a value that is not a
    // number earns nothing.
    const StarCase cases[] = {
        {"low pieces", {1, 2, 3, 4}, 0, 100, {4, 0}},
        {"thresholds are reached at equality", {5, 8, 9, 4}, 0, 100, {2 + 3 + 3 + 1, 0}},
        {"a leftover under one price-scale", {1}, 99, 100, {1, 0}},
        {"one price-scale", {1}, 100, 100, {1, 1}},
        {"three price-scales", {1}, 300, 100, {1, 2}},
        {"no price-scale", {1}, 1e9, 0, {1, 0}},
        {"a leftover past every board", {1}, std::numeric_limits<double>::max(), 1, {1, 30}},
        {"not a number", {1}, std::numeric_limits<double>::quiet_NaN(), 100, {1, 0}},
    };
    // Default-constructed, so the table depends on the thresholds the rule carries by default.
    // Changing those means reworking the expected numbers.
    const LastingRule rule;
    for (const StarCase& c : cases) {
        BoardTally tally;
        tally.topLevelOfLine = c.tops;
        tally.leftover = c.leftover;
        tally.priceScale = c.priceScale;
        EXPECT_EQ(StarsFor(rule, tally), c.expected) << c.name;
    }
}

// A level's completion is rewarded once, whatever happens around the level change.
TEST(LastingLayer, RewardsEachLevelOnce) {
    LastingLayer layer;
    BoardTally tally;
    // Two lines topped by a 9 reach both thresholds, so each gives 3 stars and a completion is
    // worth 6.
    tally.topLevelOfLine = {9, 9};
    EXPECT_EQ(layer.Complete(0, tally, nullptr).Total(), 6);
    EXPECT_EQ(layer.Complete(0, tally, nullptr).Total(), 0) << "the same level again";
    EXPECT_EQ(layer.Progress().stars, 6);
    // Each star adds a tenth to a base of 1, so 6 stars make 1.6.
    EXPECT_DOUBLE_EQ(layer.Multiplier(), 1.6);
    EXPECT_EQ(layer.Complete(3, tally, nullptr).Total(), 6) << "a later level";
    EXPECT_EQ(layer.Complete(2, tally, nullptr).Total(), 0) << "an earlier level after a later one";
    EXPECT_EQ(layer.Complete(-1, tally, nullptr).Total(), 0);
    // The count follows the highest level completed, not the number of awards: finishing index 3
    // makes it 4, though just two completions were rewarded. That is also why index 2 earned
    // nothing afterwards.
    EXPECT_EQ(layer.Progress().levelsCompleted, 4);
}

TEST(LastingProgress, RoundTripsAndRefusesWhatTheGameNeverWrites) {
    LastingProgress p;
    p.levelsCompleted = 3;
    p.stars = 25;
    p.lastLineStars = 9;
    p.lastMoneyStars = 2;
    p.totalEarned = 1.5e9;
    p.bestLine = 64224;
    // Larger than 32 bits can hold, so a narrowed field would fail the comparison below.
    p.merges = 5'000'000'000;
    p.secondsPlayed = 7384.25;
    const auto bytes = orbisk::nrbf::EncodeRecord<LastingProgressCodec>(p);
    // The reader works out from the bytes which kind of record it has and returns one of several
    // types. The std::get below therefore also checks that this one was recognised as progress.
    auto back = ReadSaveRecord(bytes);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(std::get<LastingProgress>(*back), p);

    struct Bad {
        const char* name;
        LastingProgress record;
    };
    // Copies the valid record and applies one change, leaving the shared one as it was. The 26 in
    // the last award, for example, is wrong only because the total stays at 25.
    const auto with = [&p](auto change) {
        LastingProgress r = p;
        change(r);
        return r;
    };
    const Bad bad[] = {
        {"negative levels", with([](LastingProgress& r) { r.levelsCompleted = -1; })},
        {"negative stars", with([](LastingProgress& r) { r.stars = -5; })},
        {"more stars in the last award than in all", with([](LastingProgress& r) { r.lastLineStars = 26; })},
        {"stars past any play",
         with([](LastingProgress& r) { r.stars = std::numeric_limits<std::int32_t>::max(); })},
        {"earnings not a number",
         with([](LastingProgress& r) { r.totalEarned = std::numeric_limits<double>::quiet_NaN(); })},
        {"a negative best line", with([](LastingProgress& r) { r.bestLine = -1; })},
        {"negative merges", with([](LastingProgress& r) { r.merges = -1; })},
        {"merges past any play",
         with([](LastingProgress& r) { r.merges = std::numeric_limits<std::int64_t>::max(); })},
        {"time played not a number",
         with([](LastingProgress& r) { r.secondsPlayed = std::numeric_limits<double>::quiet_NaN(); })},
        {"time played past any life", with([](LastingProgress& r) { r.secondsPlayed = 1e300; })},
    };
    for (const Bad& b : bad) {
        // Bad values go through the same encoder as good ones, so the refusal has to come from the
        // reading side.
        const auto encoded = orbisk::nrbf::EncodeRecord<LastingProgressCodec>(b.record);
        EXPECT_FALSE(ReadSaveRecord(encoded)) << b.name;
    }
}

} // namespace
