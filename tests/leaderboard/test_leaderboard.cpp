#include "app/LeaderboardPanel.h"
#include "cref/Crefs.h"
#include "leaderboard/Data.h"
#include "leaderboard/LeaderBoardUser.h"
#include "leaderboard/LeaderboardController.h"
#include "platform/data/JsonField.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace orbisk::testing {
namespace {

using Tavel::UI::Leaderboard::Data;
using Tavel::UI::Leaderboard::LeaderboardController;
using Tavel::UI::Leaderboard::LeaderBoardUser;

constexpr float kStep = 1.0f / 60.0f;

// The game's own leaderboard screen over a table whose scores fall in a straight line from `scale` to 0.
struct Board {
    Board(int users, int scale) {
        // The defaults a refused saved value falls back to, as crefs.json authors them.
        numberOfUsers.SetDefaultValue(200);
        clamp.SetDefaultValue(20000);
        numberOfUsers.SetValue(users);
        clamp.SetValue(scale);
        KitLevelDescription kit;
        kit.crefs.nuberOfUser = &numberOfUsers;
        kit.crefs.maxScoreClampValue = &clamp;
        kit.crefs.playerMaxLevelScore = &best;
        kit.crefs.playerInLevelScore = &level;
        kit.crefs.playerTotalScore = &total;
        kit.scoreCurve = AnimationCurve::Linear(0, 1, 1, 0);
        kit.slideAnim = AnimationCurve::Linear(0, 0, 1, 1);
        Scene& scene = engine.GetScene();
        BuildScope batch(scene);
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<UiCanvas>();
        controller = &BuildLeaderboardPanel(scene, canvas, kit, {});
    }

    void Reveal(int before, int gained) {
        total.SetValue(before);
        level.SetValue(gained);
        controller->Reveal();
    }
    // The ranks the rows show, in the order they stand in the list.
    std::vector<int> Ranks() const {
        std::vector<int> ranks;
        for (const auto& ref : controller->_userspool)
            if (const LeaderBoardUser* row = ref.Get())
                ranks.push_back(std::stoi(row->GetShown().rank.substr(1)));
        return ranks;
    }
    void Play(float seconds) {
        for (float t = 0; t < seconds; t += kStep) engine.Frame(kStep);
    }

    Engine engine;
    Tavel::Cref::CrefINT numberOfUsers, clamp, best, level, total;
    LeaderboardController* controller = nullptr;
};

std::vector<int> Span(int from, int to) {
    std::vector<int> ranks;
    for (int r = from; r <= to; ++r) ranks.push_back(r);
    return ranks;
}

TEST(Leaderboard, TheTableFollowsTheCurveDownToTwentyFourZeros) {
    Board board(100, 1000);
    ASSERT_EQ(Data::scores.size(), 100u);
    for (int j : {0, 10, 50, 75})
        EXPECT_NEAR(Data::scores[static_cast<std::size_t>(j)], 1000 * (1 - j / 100.0), 1) << j;
    for (int j = 76; j < 100; ++j) EXPECT_EQ(Data::scores[static_cast<std::size_t>(j)], 0) << j;
    EXPECT_FALSE(board.controller->Owner().ActiveSelf()) << "the board starts hidden";

    board.Reveal(0, 0);
    EXPECT_EQ(board.controller->OldUserRank, 76) << "a total of 0 takes the first zero";
    EXPECT_EQ(board.controller->NewUserRank, 76);
    EXPECT_FALSE(board.controller->Animating()) << "no better place, no animation";
    EXPECT_EQ(board.Ranks(), Span(72, 86)) << "four rows above, the player's row, then ten below";
}

TEST(Leaderboard, RowsAroundTheOldAndTheNewPlace) {
    struct Case {
        int users, scale, before, gained;
        int oldRank, newRank;
        std::vector<std::vector<int>> runs; // the list, run by run
    };
    // scores[j] = 2000 - 10 j on 200 users.
    const Case cases[] = {
        // 60 places up: 24 rows after the new place and 24 before the old one, 45-55 left out.
        {200, 2000, 1200, 600, 80, 20, {Span(16, 19), {20}, Span(21, 44), Span(56, 79), {80}, Span(80, 84)}},
        // 3rd place: nothing above the player's row.
        {200, 2000, 1200, 770, 80, 3, {{3}, Span(4, 27), Span(56, 79), {80}, Span(80, 84)}},
        // A short climb: every place between.
        {200, 2000, 1200, 100, 80, 70, {Span(66, 69), {70}, Span(71, 79), {80}, Span(80, 84)}},
    };
    for (const Case& c : cases) {
        Board board(c.users, c.scale);
        board.Reveal(c.before, c.gained);
        EXPECT_EQ(board.controller->OldUserRank, c.oldRank);
        EXPECT_EQ(board.controller->NewUserRank, c.newRank);
        std::vector<int> expected;
        for (const auto& run : c.runs) expected.insert(expected.end(), run.begin(), run.end());
        EXPECT_EQ(board.Ranks(), expected) << "new rank " << c.newRank;
        EXPECT_EQ(board.total.Value(), c.before + c.gained) << "the level is booked";
        EXPECT_EQ(board.best.Value(), c.gained);
        EXPECT_EQ(board.level.Value(), 0);
    }
}

TEST(Leaderboard, ThePlayersRowSlidesToItsNewPlaceAndSettles) {
    // 40 users scoring 12 down to 7 over the first 16 places: a total of 3 sits lower than one of 7.
    Board board(40, 12);
    board.Reveal(3, 4);
    LeaderboardController& c = *board.controller;
    ASSERT_TRUE(c.Animating());
    const int oldRank = c.OldUserRank, newRank = c.NewUserRank;
    ASSERT_LT(newRank, oldRank);
    LeaderBoardUser* moving = c.oldUser.Get();
    ASSERT_NE(moving, nullptr);

    // Through the pauses, the growth and the second of the score update, into the pause after it.
    board.Play(2.25f);
    EXPECT_EQ(moving->Score->Text(), "07") << "a total below 10 ends the update with two digits";
    EXPECT_NEAR(moving->Placer->LocalScale().x, 1.25f, 0.02f) << "the row has grown";

    board.Play(4.2f);
    EXPECT_FALSE(c.Animating());
    EXPECT_EQ(c.AnimationsFinished(), 1);
    EXPECT_FALSE(c.oldUser) << "the old row is gone";
    LeaderBoardUser* settled = c.newUser.Get();
    ASSERT_NE(settled, nullptr);
    const LeaderBoardUser::Shown shown = settled->GetShown();
    EXPECT_EQ(shown.rank, "#" + std::to_string(newRank));
    EXPECT_EQ(shown.score, "7");
    EXPECT_EQ(shown.name, "YOU");
    EXPECT_EQ(&settled->Placer->Parent()->Object(), &settled->Owner()) << "set down in the new row";
    EXPECT_EQ(settled->Placer->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(c.ScrollPanel->LocalPosition().y, -settled->GetTransform().LocalPosition().y)
        << "the list rests on the new place";
}

TEST(Leaderboard, SavedCountsPastWhatTheBoardShowsAreRefused) {
    // A saved table of two billion competitors took 14 s and 7.8 GB to make; a top score of 2^31 - 1
    // overflowed the float-to-int conversion of every row and ranked a player with 0 first.
    struct Case {
        const char* what;
        int users, scale, total;
        std::size_t tableSize;
    };
    const Case cases[] = {
        {"two billion competitors", 2'000'000'000, 1000, 0, 200},
        {"a negative count of competitors", -7, 1000, 0, 200},
        {"the largest top score", 100, std::numeric_limits<std::int32_t>::max(), 0, 100},
        {"a negative top score", 100, -1000, 0, 100},
        {"the largest total", 100, 1000, std::numeric_limits<std::int32_t>::max(), 100},
        {"a negative total", 100, 1000, -5, 100},
    };
    for (const Case& c : cases) {
        Board board(c.users, c.scale);
        EXPECT_EQ(Data::scores.size(), c.tableSize) << c.what;
        for (const std::int32_t score : Data::scores) {
            ASSERT_GE(score, 0) << c.what;
            ASSERT_LE(score, LeaderboardController::kMaxScore) << c.what;
        }
        board.total.SetValue(c.total);
        board.controller->CheckSavedValues();
        board.Reveal(board.total.Value(), 0);
        EXPECT_GE(board.total.Value(), 0) << c.what;
        EXPECT_LE(board.total.Value(), LeaderboardController::kMaxScore) << c.what;
        EXPECT_EQ(board.controller->OldUserRank,
                  static_cast<int>(c.tableSize) - LeaderboardController::kZeroTail)
            << c.what << ": a total of 0 takes the first zero, never first place";
    }
}

TEST(Leaderboard, ARevealDuringTheSlideShowsThePlayersRow) {
    // A second reveal cut the slide short and left the list scrolled wherever it was, so no row was
    // in its window until a reveal that improved the place.
    for (const float into : {0.1f, 1.0f, 2.5f, 4.0f}) {
        Board again(40, 12);
        again.Reveal(3, 4);
        again.Play(into);
        ASSERT_TRUE(again.controller->Animating()) << into;
        again.Reveal(again.total.Value(), 0);
        LeaderboardController& d = *again.controller;
        EXPECT_FALSE(d.Animating()) << into;
        const LeaderBoardUser* player = d.newUser.Get();
        ASSERT_NE(player, nullptr) << into;
        EXPECT_FLOAT_EQ(d.ScrollPanel->LocalPosition().y, -player->GetTransform().LocalPosition().y)
            << into << " s into the slide: the player's row is in the middle of the list's window";
        EXPECT_EQ(again.Ranks().size(), 15u) << "four rows above, the player's, ten below";
        again.Play(6.0f);
        EXPECT_FLOAT_EQ(d.ScrollPanel->LocalPosition().y, -player->GetTransform().LocalPosition().y)
            << into << ": nothing moves it afterwards";
    }
}

// The shipped nickname table, read once for the tests below.
const bool kNicknamesRead = [] {
    auto doc = LoadJsonFile(std::string(ORBISK_ASSET_DIR) + "/data/nicknames.json");
    return doc && Data::ReadNicknames(JsonField::Root(**doc)).has_value();
}();

TEST(LeaderboardNames, TheTableHasItsKeysInOrderWithTheirCounts) {
    ASSERT_TRUE(kNicknamesRead);
    ASSERT_EQ(Data::allNicks.size(), 35u);
    for (std::size_t i = 0; i < Data::allNicks.size(); ++i) {
        EXPECT_EQ(Data::allNicks[i].first, Data::kNickKeys[i].key);
        EXPECT_EQ(Data::allNicks[i].second.size(), Data::kNickKeys[i].count) << Data::allNicks[i].first;
    }
    EXPECT_EQ(Data::allNicks[12].first, "trTR");
    EXPECT_EQ(Data::allNicks[12].second.size(), 43u);
    EXPECT_EQ(Data::animals.size(), 29u);

    // A table that differs from that is refused, and the one read before stays.
    const char* broken[] = {
        R"({"nicknames": [], "animals": []})",
        R"({"nicknames": [{"key": "FilPH", "names": []}], "animals": []})",
    };
    for (const char* text : broken) {
        auto doc = ParseJson(text, "nicknames.json");
        ASSERT_TRUE(doc);
        EXPECT_FALSE(Data::ReadNicknames(JsonField::Root(**doc))) << text;
    }
    EXPECT_EQ(Data::allNicks.size(), 35u);
}

TEST(LeaderboardNames, AKeyIsDrawnFirstThenAHandleOfIt) {
    ASSERT_TRUE(kNicknamesRead);
    std::map<std::string, std::size_t> keyOf;
    for (std::size_t k = 0; k < Data::allNicks.size(); ++k)
        for (const std::string& name : Data::allNicks[k].second) keyOf.emplace(name, k);
    Random random(2026);
    constexpr int kDraws = 35 * 2000;
    std::vector<int> perKey(Data::allNicks.size());
    std::map<std::string, int> perName;
    for (int i = 0; i < kDraws; ++i) {
        const std::string name(Data::DrawName(random));
        ++perKey[keyOf.at(name)];
        ++perName[name];
    }
    // Every key about as often as every other (2000 each), with a fixed seed.
    for (std::size_t k = 0; k < perKey.size(); ++k)
        EXPECT_NEAR(perKey[k], 2000, 200) << Data::allNicks[k].first;
    // So one handle of a 29-name key comes up about 101 / 29 times as often as one of a 101-name key.
    double shortMean = 0, longMean = 0;
    for (std::size_t k = 0; k < Data::allNicks.size(); ++k) {
        double sum = 0;
        for (const std::string& name : Data::allNicks[k].second) sum += perName[name];
        const double mean = sum / static_cast<double>(Data::allNicks[k].second.size());
        if (Data::allNicks[k].second.size() == 29) shortMean += mean / 24;
        if (Data::allNicks[k].second.size() == 101) longMean += mean / 10;
    }
    EXPECT_NEAR(shortMean / longMean, 101.0 / 29.0, 0.3);
}

} // namespace
} // namespace orbisk::testing
