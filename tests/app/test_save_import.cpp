/*
 * Tests that a save code passed as --import-save replaces the game in a data folder, or is refused
 * with the folder left as it was. The fixture first plays a real game into a temporary folder and
 * keeps its files as the reference snapshot. Each test then builds or exports a code, runs it
 * through the game's own start-up or checker, and compares file names and bytes. AGame is the
 * accepted baseline; the refusal cases are mostly that game with one save swapped or added.
 */
#include "TempDir.h"
#include "app/Game.h"
#include "app/GameScenes.h"
#include "app/SaveImport.h"
#include "core/SaveRecord.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SaveBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace orbisk {
namespace {

namespace fs = std::filesystem;
using namespace Tavel::Cref;

// Logo frames in the clock's longest step, then a few frames of the level.
constexpr float kLogoStep = 1.0f / 3;
// Twelve steps of a third of a second come to four seconds of game time.
constexpr int kLogoFrames = 12;

std::vector<std::uint8_t> Record(const SaveRecord& record) { return WriteSaveRecord(record); }

// R is named by the caller, so a test can store a value under an id that normally holds another
// record kind. An id of "money" becomes the bundle name "/Cref/money.sav".
template<class R, class V>
BundleEntry Cref(const std::string& id, V value) {
    R r;
    r.ID = id;
    r.Value = value;
    return {"/Cref/" + id + ".sav", Record(r)};
}

// A game on the third level with money, purchases, card ranks, a board and stars.
std::vector<BundleEntry> AGame() {
    MainSaveLoad board;
    // Entries 0 to 2 come out as {true, 2, true, i}, entry 3 as {false, -1, true, 3}, and entries
    // 4 and 5 as {false, -1, false, i}.
    for (int i = 0; i < 6; ++i)
        board.SavedPlacementReferences.Add(
            MainSaveLoad::PlacementReferences{i < 3, i < 3 ? 2 : -1, i < 4, i});
    LastingProgress lasting;
    lasting.levelsCompleted = 2;
    lasting.stars = 7;
    lasting.merges = 40;
    return {{"/TavelCore.dat", Record(SaveLoadSystem{})},
            {"/MainSaveLoad.dat", Record(board)},
            {"/Progress.dat", Record(lasting)},
            Cref<CrefINTSaveReference>("currentLevelIndex", 2),
            Cref<CrefINTSaveReference>("savesOfLevel", 2),
            Cref<CrefDOUBLESaveReference>("money", 1234.5),
            Cref<CrefULONGSaveReference>("moneyReal", 1234u),
            Cref<CrefINTSaveReference>("unlockLevel", 3),
            Cref<CrefINTSaveReference>("speedUpgrade", 2),
            Cref<CrefINTSaveReference>("addCardRank", 1)};
}

// Every file under `root` and its bytes.
std::map<std::string, std::string> Contents(const fs::path& root) {
    std::map<std::string, std::string> found;
    // With an error code the iterator doesn't throw on a missing folder; the walk ends at once and
    // the map is empty.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Keys are relative to the root and have no leading slash, while bundle names do, so the
        // tests drop the first character with substr(1) before comparing.
        found[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return found;
}

class SaveImport : public ::testing::Test {
protected:
    // A player's game in the folder, played to the level once, so that every save is there.
    void SetUp() override {
        ASSERT_TRUE(Start());
        for (int i = 0; i < kLogoFrames; ++i) game->Frame(kLogoStep);
        ASSERT_EQ(game->GetEngine().ActiveSceneIndex(), kGameScene);
        // The game is closed before the snapshot, so whatever it writes up to and during shutdown
        // is included.
        game.reset();
        before = Contents(Data());
    }
    void TearDown() override { game.reset(); }

    fs::path Data() const { return dir.Path() / "data"; }
    // The code file sits beside the data folder, not in it, so writing a code never shows up in
    // Contents(Data()).
    fs::path CodeFile() const { return dir.Path() / "code.txt"; }

    // Starts the game on the folder (with --import-save of the code file); answers the refusal.
    tl::expected<void, std::string> Start(bool import = false) {
        CommandLine cl;
        cl.headless = true;
        cl.dataDir = Data().string();
        cl.assetDir = ORBISK_ASSET_DIR;
        // The command line takes the path of the code file, not the code's text.
        if (import) cl.importSave = CodeFile().string();
        DataFolder::Options quiet;
        quiet.report = [](const std::string&) {};
        auto started = Game::Start(cl, std::move(quiet));
        if (!started) return tl::unexpected(started.error());
        // Reached only on success: after a refusal `game` keeps what it held before.
        game = std::move(*started);
        return {};
    }
    // Starts the game with `code` as --import-save; answers the refusal (empty when it was taken).
    std::string Import(const std::string& code) {
        // The stream is a temporary, destroyed at the end of this statement, so the code is
        // flushed and closed before Start reads it. Opening it also truncates the code of an
        // earlier case.
        std::ofstream(CodeFile(), std::ios::binary) << code;
        auto started = Start(true);
        return started ? std::string() : started.error();
    }

    // Declared before `game` so that it is destroyed after it; the folder outlives the game using
    // it.
    testing::TempDir dir{"unit-save-import"};
    std::unique_ptr<Game> game;
    std::map<std::string, std::string> before;
};

TEST_F(SaveImport, AGoodCodeReplacesTheWholeGame) {
    const std::vector<BundleEntry> saves = AGame();
    ASSERT_EQ(Import(SaveCodeText(saves)), "");
    const auto after = Contents(Data());
    // Bytes are compared before any frame runs, since playing may save again and change them.
    for (const BundleEntry& e : saves) {
        ASSERT_TRUE(after.count(e.name.substr(1))) << e.name;
        EXPECT_EQ(after.at(e.name.substr(1)), std::string(e.bytes.begin(), e.bytes.end())) << e.name;
    }
    // The old game's other saves are gone (its level-one board is not the new game's), but for the
    // last-seen time, which the import sets to its own moment.
    for (const auto& [name, bytes] : before) {
        const bool inCode = std::any_of(saves.begin(), saves.end(),
                                        [&](const BundleEntry& e) { return e.name.substr(1) == name; });
        if (!inCode && name != "Cref/lastSeen.sav") {
            EXPECT_FALSE(after.count(name)) << name;
        }
    }
    EXPECT_TRUE(after.count("Cref/lastSeen.sav"));
    for (int i = 0; i < kLogoFrames; ++i) game->Frame(kLogoStep);
    EXPECT_EQ(game->Data().currentLevelIndex->Value(), 2);
    EXPECT_EQ(game->Data().lasting->Progress().stars, 7);
}

TEST_F(SaveImport, AGameExportedFromOneFolderPlaysTheSameInAnother) {
    ASSERT_TRUE(Start());
    const GameData& data = game->Data();
    DataFolder folder(Data());
    auto code = MakeSaveCode(folder, data);
    ASSERT_TRUE(code) << code.error();
    // No frame has run since Start, so the code should carry exactly the files SetUp recorded.
    auto checked = CheckSaveCode(*code, data);
    ASSERT_TRUE(checked) << checked.error();
    std::map<std::string, std::string> carried;
    for (const BundleEntry& e : checked->files)
        carried[e.name.substr(1)] = std::string(e.bytes.begin(), e.bytes.end());
    EXPECT_EQ(carried, before) << "every save of the game, byte for byte";
}

// A code the game refuses: one line saying why, and not a byte of the folder changed.
TEST_F(SaveImport, AHostileCodeChangesNothing) {
    const auto without = [](std::string_view name) {
        std::vector<BundleEntry> saves = AGame();
        std::erase_if(saves, [&](const BundleEntry& e) { return e.name == name; });
        return saves;
    };
    // Drops a save of the same name first, so the new entry replaces it and doesn't trip the
    // duplicate check: money of -5 takes the place of 1234.5. A name the game lacks is simply
    // added.
    const auto with = [&](BundleEntry extra) {
        std::vector<BundleEntry> saves = without(extra.name);
        saves.push_back(std::move(extra));
        return saves;
    };
    LastingProgress badStars;
    badStars.stars = -3;
    const std::string good = SaveCodeText(AGame());
    std::string changed = good;
    // Picks a letter that differs from the one there, so the text really changes while its length
    // stays the same.
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    std::vector<BundleEntry> twice = AGame();
    twice.push_back(twice.front());
    struct Case {
        const char* what;
        std::string code;
        const char* reason;
    };
    // `reason` is a fragment the refusal must contain, which shows that the intended check stopped
    // the code. Cases packed by SaveCodeText get past the checksum and fail on their contents. The
    // oversize file is one byte over the limit.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() * 2 / 3), "checksum"},
        {"a wrong checksum", changed, "checksum"},
        {"an unknown save", SaveCodeText(with({"/Cref/notAVariable.sav", Record(CrefINTSaveReference{})})),
         "not a save of this game"},
        {"an event's file", SaveCodeText(with({"/Cref/spawnNumber.sav", Record(CrefINTSaveReference{})})),
         "not a save of this game"},
        {"a file outside the folder", SaveCodeText(with({"/../escape.sav", Record(SaveLoadSystem{})})),
         "outside the game's saves"},
        {"an absolute path", SaveCodeText(with({"/etc/passwd", Record(SaveLoadSystem{})})),
         "not a save of this game"},
        {"an oversize file",
         SaveCodeText(with({"/MainSaveLoad.dat", std::vector<std::uint8_t>(kMaxBundleEntryBytes + 1, 0)})),
         "larger than any save"},
        {"one save twice", SaveCodeText(twice), "twice"},
        {"not a record", SaveCodeText(with({"/TavelCore.dat", {'h', 'i'}})), "is damaged"},
        {"money of the wrong kind", SaveCodeText(with(Cref<CrefINTSaveReference>("money", 5))),
         "not the CrefDOUBLESaveReference"},
        {"the board in the money's place", SaveCodeText(with({"/Cref/money.sav", Record(MainSaveLoad{})})),
         "not the CrefDOUBLESaveReference"},
        {"negative money", SaveCodeText(with(Cref<CrefDOUBLESaveReference>("money", -5.0))), "zero or more"},
        {"money not a number",
         SaveCodeText(with(Cref<CrefDOUBLESaveReference>("money", std::numeric_limits<double>::quiet_NaN()))),
         "zero or more"},
        {"more purchases than the level sells",
         SaveCodeText(with(Cref<CrefINTSaveReference>("unlockLevel", 999))), "purchases, outside"},
        {"a card rank below zero", SaveCodeText(with(Cref<CrefINTSaveReference>("speedUpgrade", -1))),
         "rank"},
        {"a card rank past the top", SaveCodeText(with(Cref<CrefINTSaveReference>("speedUpgrade", 100000))),
         "rank"},
        {"negative stars", SaveCodeText(with({"/Progress.dat", Record(badStars)})), "is damaged"},
        {"no saves at all", SaveCodeText(std::vector<BundleEntry>{}), "no saves"},
        {"a text that is no code", "hello", "not a save code"},
    };
    // All cases share one folder, and each relies on the one before having left it unchanged. An
    // accepted code returns an empty string, which contains no reason and so fails the first
    // check.
    for (const Case& c : cases) {
        const std::string refused = Import(c.code);
        EXPECT_NE(refused.find(c.reason), std::string::npos) << c.what << ": " << refused;
        EXPECT_EQ(refused.find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(Contents(Data()), before) << c.what << ": the folder changed";
    }
}

// A game on a generated board with more purchases than any authored board has: it is checked
// against the board it will play, not against the authored one it grew from.
TEST_F(SaveImport, AGameOnAGeneratedBoardIsCheckedAgainstThatBoard) {
    ASSERT_TRUE(Start());
    const GameData& data = game->Data();
    ASSERT_TRUE(data.generated);
    constexpr int kIndex = 9; // far enough past the authored levels to have grown a line
    AssetStore scratch;
    // Generated only to learn how many purchases this board sells; its assets go to a scratch
    // store.
    auto board = data.generated->Generate(kIndex, scratch, *data.brain);
    ASSERT_TRUE(board) << board.error().Message();
    const auto purchases = static_cast<int>(board->unlockCost->costs.size());
    // Without this the count would also fit the last authored board, and the test couldn't tell
    // which board was used.
    ASSERT_GT(purchases, static_cast<int>(data.levels.back().unlockCost->costs.size()));
    // `data` refers into the game and must not be used from here on; `purchases` is a copied
    // number.
    game.reset();
    std::vector<BundleEntry> saves = AGame();
    for (BundleEntry& e : saves) {
        // Both index saves move together, as AGame keeps them equal. The id is cut from between
        // "/Cref/" (6 characters) and ".sav" (4): the 22 characters of "/Cref/savesOfLevel.sav"
        // give 12, "savesOfLevel".
        if (e.name == "/Cref/currentLevelIndex.sav" || e.name == "/Cref/savesOfLevel.sav")
            e = Cref<CrefINTSaveReference>(e.name.substr(6, e.name.size() - 10), kIndex);
        // Every purchase of the board is made, the highest count it can hold, and the import must
        // still accept it.
        if (e.name == "/Cref/unlockLevel.sav") e = Cref<CrefINTSaveReference>("unlockLevel", purchases);
    }
    EXPECT_EQ(Import(SaveCodeText(saves)), "");
}

} // namespace
} // namespace orbisk
