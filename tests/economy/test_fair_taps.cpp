// What taps pay, played through the real input path on a board whose line spells 1 (one payout round
// pays 1), at speed ranks of the game's own speed table. The same scripted taps played at 30, 60 and 120
// frames a second for ten game minutes must earn the same to within 1 %, and a faster tapper must never
// earn less than a slower one, nor a tapper less than somebody who never taps.

#include "../board/BoardFixture.h"

#include "app/InputScript.h"
#include "economy/NumberSpeed.h"
#include "platform/data/JsonField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace orbisk::testing {
namespace {

constexpr double kPlaySeconds = 600;
constexpr int kFrameRates[] = {30, 60, 120};
constexpr int kTapsPerSecond[] = {0, 1, 2, 3, 5};
// The first tap falls between frames at every frame rate, as a finger's does.
constexpr double kFirstTap = 0.123;
// Rounds earned at one frame rate may differ from another's by this share.
constexpr double kFrameRateTolerance = 0.01;
// The sweep between the table's tap rates: up to this many taps a second, in these steps, for this long.
constexpr double kSweepTopRate = 12;
constexpr double kSweepStep = 0.5;
constexpr double kSweepSeconds = 120;

std::vector<float> GameSpeedTable() {
    auto doc = LoadJsonFile(std::string(ORBISK_ASSET_DIR) + "/data/speed.json");
    if (!doc) return {};
    auto table = ReadNumberSpeed(JsonField::Root(**doc));
    return table ? (*table)->speed : std::vector<float>{};
}

// Rounds a line spelling 1 earns in `seconds` of game time in frames of 1/fps s, tapped on empty board
// space `tapsPerSecond` times a second.
double RoundsEarned(const std::vector<float>& speeds, int rank, int fps, double tapsPerSecond,
                    double seconds = kPlaySeconds) {
    BoardFixture b({"1.."}, 3, false, 10, /*pulse=*/true);
    b.speedTable.speed = speeds;
    b.speedUpgrade.SetValue(rank);
    Clock& clock = b.engine.GetClock();
    const double start = clock.Time();
    std::vector<ScriptEvent> taps;
    for (double t = kFirstTap; t < seconds && tapsPerSecond > 0; t += 1.0 / tapsPerSecond) {
        ScriptEvent tap;
        tap.type = ScriptEvent::Type::Tap;
        tap.t = start + t;
        taps.push_back(tap);
    }
    ScriptPlayer player(std::move(taps));
    const float dt = 1.0f / static_cast<float>(fps);
    const double before = b.money.Value();
    for (int frame = 0; frame < static_cast<int>(seconds) * fps; ++frame) {
        if (!player.BeforeFrame(b.engine, clock.Time() + dt)) return -1;
        b.engine.Frame(dt);
    }
    return b.money.Value() - before;
}

// Ranks 0, 4 and 8, and the table's last (the highest a card can reach) when it is another one.
std::vector<int> RanksToPlay() {
    std::vector<int> ranks{0, 4, 8};
    const int top = static_cast<int>(GameSpeedTable().size()) - 1;
    if (top >= 0 && std::find(ranks.begin(), ranks.end(), top) == ranks.end()) ranks.push_back(top);
    return ranks;
}

class FairTaps : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        speeds = GameSpeedTable();
        rank = GetParam();
        ASSERT_LT(rank, static_cast<int>(speeds.size()));
    }

    std::vector<float> speeds;
    int rank = 0;
};

TEST_P(FairTaps, SameAtEveryFrameRateAndNeverLessForMoreTaps) {
    std::vector<std::vector<double>> rounds; // [taps][fps]
    std::string table = "speed rank " + std::to_string(rank) + ", rounds a second at 30 / 60 / 120 fps:\n";
    for (int taps : kTapsPerSecond) {
        std::vector<double>& row = rounds.emplace_back();
        for (int fps : kFrameRates) row.push_back(RoundsEarned(speeds, rank, fps, taps) / kPlaySeconds);
        char line[96];
        std::snprintf(line, sizeof line, "  %d taps/s: %.3f / %.3f / %.3f\n", taps, row[0], row[1], row[2]);
        table += line;
    }
    std::printf("%s", table.c_str());
    SCOPED_TRACE(table);
    for (std::size_t t = 0; t < rounds.size(); ++t) {
        const auto [low, high] = std::minmax_element(rounds[t].begin(), rounds[t].end());
        EXPECT_GT(*low, 0) << kTapsPerSecond[t] << " taps/s";
        EXPECT_LE(*high - *low, kFrameRateTolerance * *low) << kTapsPerSecond[t] << " taps/s";
        if (t == 0) continue;
        for (std::size_t f = 0; f < rounds[t].size(); ++f)
            EXPECT_GE(rounds[t][f], rounds[t - 1][f])
                << kTapsPerSecond[t] << " taps/s against " << kTapsPerSecond[t - 1] << " at "
                << kFrameRates[f] << " fps";
    }
}

// Between the table's rates too: a tap that came while a bounce played once counted for nothing, so
// taps just faster than a bounce paid less than taps just slower.
TEST_P(FairTaps, MoreTapsNeverPayLessAtAnyRate) {
    double last = RoundsEarned(speeds, rank, 60, 0, kSweepSeconds);
    for (double taps = kSweepStep; taps <= kSweepTopRate; taps += kSweepStep) {
        const double rounds = RoundsEarned(speeds, rank, 60, taps, kSweepSeconds);
        EXPECT_GE(rounds, last) << taps << " taps/s";
        last = rounds;
    }
}

INSTANTIATE_TEST_SUITE_P(SpeedRanks, FairTaps, ::testing::ValuesIn(RanksToPlay()),
                         [](const ::testing::TestParamInfo<int>& rank) {
                             return "rank" + std::to_string(rank.param);
                         });

} // namespace
} // namespace orbisk::testing
