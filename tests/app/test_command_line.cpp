/*
 * Checks what ParseCommandLine makes of option lists: a CommandLine when the values are within
 * range, a one-line message when they are not. Every list goes through Parse. Refused lists are
 * judged by a fragment of the message, accepted ones by the parsed fields or by success alone.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbisk::testing {
namespace {

// The list starts with the first option, with no program name in front. The span only borrows the
// vector's storage, which ends with this call.
tl::expected<CommandLine, std::string> Parse(std::vector<const char*> args) {
    return ParseCommandLine(std::span<const char* const>(args.data(), args.size()));
}

// Numbers that used to slip through: a step too small to move the clock, runs that
// overflowed the frame count (and ran no frame, or for ever), and values that are no numbers.
TEST(CommandLine, RefusesNumbersOutOfRangeWithOneLine) {
    // A row needs at least two arguments, because a failure prints args[0] and args[1].
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // A pair can fail together: 1e7 seconds in steps of 1e-4 make 1e11 frames, a hundred times the
    // 1e9 that --frames accepts below. 9223372036854775807 still fits a signed 64-bit integer and
    // fails on its range, while 99999999999999999999 does not fit and is reported as no whole
    // number.
    const Case cases[] = {
        {{"--dt", "1e-46"}, "--dt must lie in"},
        {{"--dt", "1e-300"}, "--dt must lie in"},
        {{"--dt", "0"}, "--dt must lie in"},
        {{"--dt", "2"}, "--dt must lie in"},
        {{"--dt", "nan"}, "--dt needs a number"},
        {{"--seconds", "1e300"}, "--seconds must lie in"},
        {{"--seconds", "inf"}, "--seconds needs a number"},
        {{"--seconds", "-1"}, "--seconds must lie in"},
        {{"--seconds", "1e7", "--dt", "1e-4"}, "more than"},
        {{"--frames", "9223372036854775807"}, "--frames must be at most"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--frames", "99999999999999999999"}, "--frames needs a whole number"},
        {{"--now", "-1"}, "--now must be 0 or later"},
        {{"--now", "inf"}, "--now needs a number"},
        {{"--msaa", "2"}, "--msaa takes auto, on or off"},
        {{"--scale", "0.2"}, "--scale must lie in"},
        {{"--scale", "5"}, "--scale must lie in"},
        {{"--frame-times", "browser"}, "--frame-times takes fixed, jitter or stalls"},
        {{"--frame-times", ""}, "--frame-times takes fixed, jitter or stalls"},
    };
    for (const Case& c : cases) {
        auto parsed = Parse(c.args);
        // error() may be read only when there is no value, so a row that parsed has to stop the
        // test here.
        ASSERT_FALSE(parsed) << c.args[0] << " " << c.args[1];
        EXPECT_NE(parsed.error().find(c.mentions), std::string::npos) << parsed.error();
        EXPECT_EQ(parsed.error().find('\n'), std::string::npos) << parsed.error();
    }
}

TEST(CommandLine, AcceptsTheEdgesOfTheRanges) {
    auto fine = Parse({"--dt", "1e-4", "--seconds", "100"});
    ASSERT_TRUE(fine) << fine.error();
    EXPECT_FLOAT_EQ(fine->dt, 1e-4f);
    auto longest = Parse({"--frames", "1000000000"});
    ASSERT_TRUE(longest) << longest.error();
    EXPECT_EQ(*longest->frames, 1'000'000'000);
    EXPECT_TRUE(Parse({"--dt", "1", "--seconds", "0"}));
    auto drawing = Parse({"--msaa", "on", "--scale", "0.25"});
    ASSERT_TRUE(drawing) << drawing.error();
    EXPECT_EQ(drawing->msaa, MsaaChoice::On);
    EXPECT_FLOAT_EQ(*drawing->scale, 0.25f);
    auto browserLike = Parse({"--frame-times", "stalls", "--seed", "3"});
    ASSERT_TRUE(browserLike) << browserLike.error();
    EXPECT_EQ(browserLike->frameTimes, FrameTimeMode::stalls);
}

TEST(CommandLine, TheFontsMayComeFromAnotherFolder) {
    // A run as another user reads copies of the game's files where that user can read them.
    auto moved = Parse({"--assets", "/srv/orbisk/assets", "--fonts", "/srv/orbisk/fonts"});
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_EQ(moved->fontDir, "/srv/orbisk/fonts");
    // An empty folder name is refused just like a missing one.
    EXPECT_FALSE(Parse({"--fonts", ""}));
    EXPECT_FALSE(Parse({"--fonts"}));
}

} // namespace
} // namespace orbisk::testing
