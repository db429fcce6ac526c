/*
 * Checks that a whole set of saves is replaced as one change. New files are first staged in a
 * folder of their own, a marker then commits the change, and after that the files move into place
 * and known saves missing from the new game go. RecoverSaveReplacement, run at the next start,
 * drops what was not committed and finishes what was. The tests plant an old game in a fresh
 * folder, run or break off a replacement, and compare all files found with an expected map.
 */
#include "TempDir.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SaveReplacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orbisk {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Every file under the folder, by its name inside it, with its content.
std::map<std::string, std::string> Contents(const fs::path& root) {
    // A sorted map makes the comparison independent of the order in which the file system lists
    // files.
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders are passed over, so an empty one left behind does not count as a difference.
        if (!entry.is_regular_file()) continue;
        DataFolder folder(root);
        // The relative path "Cref/money.sav" becomes "/Cref/money.sav", the form used by the
        // expected maps.
        const std::string name = "/" + fs::relative(entry.path(), root).string();
        auto bytes = folder.Read(name);
        // A file that cannot be read still gets an entry, with a text no expected map holds, so
        // the comparison fails instead of missing it.
        found[name] = bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
    }
    return found;
}

// This list decides both what may be replaced and what is removed. "/Cref/speed.sav" is listed but
// not in the new game, so it goes; "/Cref/money.sav.corrupt" is not listed, so it stays.
const std::vector<std::string> kKnown{"/TavelCore.dat", "/MainSaveLoad.dat", "/Cref/money.sav",
                                      "/Cref/speed.sav"};

// The old game: every known save but one, and a damaged copy set aside earlier.
void PlantOldGame(DataFolder& folder) {
    // A failed ASSERT leaves just this helper, not the test that called it; the test is marked as
    // failed but runs on.
    ASSERT_TRUE(folder.Write("/TavelCore.dat", Bytes("old core")));
    ASSERT_TRUE(folder.Write("/MainSaveLoad.dat", Bytes("old board")));
    ASSERT_TRUE(folder.Write("/Cref/speed.sav", Bytes("old speed")));
    ASSERT_TRUE(folder.Write("/Cref/money.sav.corrupt", Bytes("set aside")));
}

// The new game has money the old one lacked, and no speed save.
const std::vector<BundleEntry> kNewGame{{"/TavelCore.dat", Bytes("new core")},
                                        {"/MainSaveLoad.dat", Bytes("new board")},
                                        {"/Cref/money.sav", Bytes("new money")}};

const std::map<std::string, std::string> kOld{{"/TavelCore.dat", "old core"},
                                              {"/MainSaveLoad.dat", "old board"},
                                              {"/Cref/speed.sav", "old speed"},
                                              {"/Cref/money.sav.corrupt", "set aside"}};
const std::map<std::string, std::string> kNew{{"/TavelCore.dat", "new core"},
                                              {"/MainSaveLoad.dat", "new board"},
                                              {"/Cref/money.sav", "new money"},
                                              {"/Cref/money.sav.corrupt", "set aside"}};

TEST(SaveReplacement, TheWholeGameIsReplacedAndWhatIsNotASaveStays) {
    testing::TempDir dir("unit-replace");
    DataFolder folder(dir.Path());
    PlantOldGame(folder);
    ASSERT_TRUE(ReplaceSaves(folder, kNewGame, kKnown));
    // The search goes into subfolders, so a file still staged would show up as an extra entry.
    EXPECT_EQ(Contents(dir.Path()), kNew) << "no staged file nor marker is left either";
    // An empty result means there was nothing to do; otherwise the result holds a message.
    EXPECT_FALSE(RecoverSaveReplacement(folder)) << "a finished replacement leaves nothing to recover";
}

TEST(SaveReplacement, ANameTheGameDoesNotKeepReplacesNothing) {
    testing::TempDir dir("unit-replace");
    DataFolder folder(dir.Path());
    PlantOldGame(folder);
    // Three good entries and one unknown name: the whole set must be refused, not just the fourth
    // entry.
    std::vector<BundleEntry> hostile = kNewGame;
    hostile.push_back({"/Cref/other.sav", Bytes("x")});
    EXPECT_FALSE(ReplaceSaves(folder, hostile, kKnown));
    EXPECT_EQ(Contents(dir.Path()), kOld);
}

// A kill at any step of a replacement, and what the next start makes of it.
TEST(SaveReplacement, AKillAtAnyStepLeavesTheOldGameOrTheNew) {
    // Each play function leaves the folder as a run killed at that step would, and after points to
    // the game the recovery must produce.
    struct Case {
        const char* killed;
        void (*play)(DataFolder&);
        const std::map<std::string, std::string>* after;
    };
    const Case cases[] = {
        {"while staging",
         [](DataFolder& f) {
             // One of three files is staged and there is no marker, so the recovery has to throw
             // the staged file away.
             ASSERT_TRUE(f.Write(std::string(kStagedSavesFolder) + "/TavelCore.dat", Bytes("new core")));
         },
         &kOld},
        {"once everything was staged",
         [](DataFolder& f) { ASSERT_TRUE(StageSaveReplacement(f, kNewGame, kKnown)); }, &kOld},
        {"right after the commit",
         [](DataFolder& f) {
             // Nothing has moved yet: the recovery has to move all three files and remove the old
             // speed save by itself.
             ASSERT_TRUE(StageSaveReplacement(f, kNewGame, kKnown));
             ASSERT_TRUE(CommitSaveReplacement(f, kNewGame, kKnown));
         },
         &kNew},
        {"after the first file moved",
         [](DataFolder& f) {
             ASSERT_TRUE(StageSaveReplacement(f, kNewGame, kKnown));
             ASSERT_TRUE(CommitSaveReplacement(f, kNewGame, kKnown));
             // From here on one staged file is gone. The recovery must take that as already moved,
             // not as a damaged replacement.
             ASSERT_TRUE(f.Rename(std::string(kStagedSavesFolder) + "/TavelCore.dat", "/TavelCore.dat"));
         },
         &kNew},
        {"before the marker went",
         [](DataFolder& f) {
             ASSERT_TRUE(StageSaveReplacement(f, kNewGame, kKnown));
             ASSERT_TRUE(CommitSaveReplacement(f, kNewGame, kKnown));
             // All moves and the removal are done by hand, which leaves the marker as the last
             // thing to clear.
             for (const BundleEntry& e : kNewGame)
                 ASSERT_TRUE(f.Rename(std::string(kStagedSavesFolder) + e.name, e.name));
             ASSERT_TRUE(f.Remove("/Cref/speed.sav"));
         },
         &kNew},
    };
    for (const Case& c : cases) {
        testing::TempDir dir("unit-replace");
        DataFolder folder(dir.Path());
        PlantOldGame(folder);
        c.play(folder);
        // A message is due even when the old game is kept, because staged files were found.
        const auto told = RecoverSaveReplacement(folder);
        ASSERT_TRUE(told) << c.killed << ": the start says what it found";
        EXPECT_EQ(Contents(dir.Path()), *c.after) << c.killed;
        // The first recovery must clear its own traces, or each later start would go through it
        // again.
        EXPECT_FALSE(RecoverSaveReplacement(folder)) << c.killed << ": once is enough";
    }
}

TEST(SaveReplacement, AMarkerTheGameNeverWroteReplacesNothing) {
    testing::TempDir dir("unit-replace");
    DataFolder folder(dir.Path());
    PlantOldGame(folder);
    ASSERT_TRUE(StageSaveReplacement(folder, kNewGame, kKnown));
    // The staged files are genuine, but the marker is overwritten with one whose single entry
    // climbs out of the folder.
    ASSERT_TRUE(
        folder.Write(kReplacementMarker, Bytes("orbisk save replacement 1\nput /../../etc/passwd\n")));
    const auto told = RecoverSaveReplacement(folder);
    ASSERT_TRUE(told);
    EXPECT_NE(told->find("could not be finished"), std::string::npos) << *told;
    std::map<std::string, std::string> kept = kOld;
    // The map has the marker under its new name and no staged files, so those must be gone as
    // well.
    kept[std::string(kReplacementMarker) + ".corrupt"] = "orbisk save replacement 1\nput /../../etc/passwd\n";
    EXPECT_EQ(Contents(dir.Path()), kept) << "the marker is kept aside for a bug report, the game as it was";
}

} // namespace
} // namespace orbisk
