/*
 * Runs the file layer against real folders and real system errors. WriteFileAtomic writes a
 * temporary next to the target and renames it into place, ReadWholeFile reads up to a cap, and
 * DataFolder offers reading and writing by slash names below a root, telling of trouble through a
 * report callback. Tests plant obstacles directly through the file system, act through the code
 * under test, then look at the bytes on disk, the folder listing, the report lines and the count
 * of hook calls.
 */
#include "TempDir.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace orbisk {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Goes around the code under test, so a test's starting state does not depend on it. Missing
// parent folders are made, and an existing file is replaced.
void Plant(const fs::path& path, std::string_view text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary) << text;
}

std::string Slurp(const fs::path& path) {
    const auto bytes = ReadWholeFile(path);
    // The error takes the place of the content, so a failed comparison prints why the file could
    // not be read.
    return bytes ? Text(*bytes) : "<unreadable: " + bytes.error() + ">";
}

// Everything in a folder, so a test can see that no temporary file stayed behind.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code keeps a missing folder from throwing; the list is then empty. Names that
    // start with a dot are listed too, which is what makes leftover temporaries visible.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Folder options that collect report lines and count flushes.
DataFolder::Options Watching(std::vector<std::string>& lines, int& flushes) {
    // Both callbacks hold references, so lines and flushes must outlive the folder. The tests
    // declare them before it for that reason.
    DataFolder::Options options;
    options.report = [&lines](const std::string& line) { lines.push_back(line); };
    options.afterWrite = [&flushes] { ++flushes; };
    return options;
}

// A fresh empty folder per test, removed afterwards.
class StorageTest : public ::testing::Test {
protected:
    // Must stay above dir_: members are initialised in the order of their declaration, and dir_
    // takes its path from this one.
    testing::TempDir temp_{"unit-storage"};
    const fs::path dir_ = temp_.Path();
};

// ---- WriteFileAtomic ----------------------------------------------------------------------

class AtomicWriteTest : public StorageTest, public ::testing::WithParamInterface<WriteSync> {};

// Runs once for each sync mode listed in the instantiation below.
TEST_P(AtomicWriteTest, ReplacesTheWholeFileAndLeavesOnlyIt) {
    const fs::path target = dir_ / "money.sav";
    // The old content is longer than the new, so writing over it in place without cutting it would
    // leave a tail behind "new".
    Plant(target, "an older and much longer save than the new one");
    ASSERT_TRUE(WriteFileAtomic(target, Bytes("new"), GetParam()));
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"money.sav"});
}

INSTANTIATE_TEST_SUITE_P(BothSyncModes, AtomicWriteTest,
                         ::testing::Values(WriteSync::kNone, WriteSync::kDurable));

TEST_F(StorageTest, FailedRenameKeepsWhatWasThereAndRemovesTheTemporary) {
    // A folder squatting on the save's name: everything up to the rename works.
    const fs::path target = dir_ / "money.sav";
    // A file cannot be renamed over a folder, so the failure comes at the last step, when the
    // temporary is already complete.
    fs::create_directory(target);
    Plant(target / "keep", "old");

    const auto result = WriteFileAtomic(target, Bytes("new"));
    ASSERT_FALSE(result);
    // The message has to name the save. The temporary's path would not match, as its file name
    // starts with a dot.
    EXPECT_NE(result.error().find(target.string()), std::string::npos) << result.error();
    EXPECT_EQ(Slurp(target / "keep"), "old");
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"money.sav"});
}

TEST_F(StorageTest, WriteThatFailsHalfwayKeepsTheOldSave) {
    // A file size limit makes write() stop partway, just like a disk filling up
    // mid-save. Restore the limit before asserting: gtest may log to a file.
    const fs::path target = dir_ / "MainSaveLoad.dat";
    Plant(target, "old");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    // Lowering the soft limit alone leaves the hard one in place, so the process may raise it
    // again without privileges.
    tight.rlim_cur = 1024;
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error instead.
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // With 4096 bytes against a limit of 1024, at most a quarter fits before a write fails.
    const auto result = WriteFileAtomic(target, std::vector<std::uint8_t>(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(result);
    // This is the system's text for EFBIG, which shows that the limit caused the failure and not
    // something earlier.
    EXPECT_NE(result.error().find("File too large"), std::string::npos) << result.error();
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"MainSaveLoad.dat"});
}

TEST_F(StorageTest, TemporaryLeftByAKilledRunWithOurPidIsReplaced) {
    // Process ids are reused, so a killed run can leave the very name this process is about to
    // use. The write must take that name over instead of failing because it exists.
    const std::string stale = ".money.sav.tmp-" + std::to_string(::getpid());
    Plant(dir_ / stale, "half a save");
    ASSERT_TRUE(WriteFileAtomic(dir_ / "money.sav", Bytes("new")));
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"money.sav"});
}

// ---- ReadWholeFile ------------------------------------------------------------------------

TEST_F(StorageTest, ReadRefusesWhatIsNotASmallRegularFile) {
    Plant(dir_ / "big.dat", std::string(100, 'x'));
    // Each row needs its own wording in the message. The 100-byte file is one byte over its cap of
    // 99. The /proc row cannot be caught by the reported size, so the cap must also hold while
    // bytes are being read.
    const struct {
        const char* what;
        fs::path path;
        std::uintmax_t cap;
        const char* mention;
    } cases[] = {
        {"missing file", dir_ / "missing.sav", kMaxReadFileBytes, "No such file"},
        {"folder", dir_, kMaxReadFileBytes, "Is a directory"},
        {"over the cap", dir_ / "big.dat", 99, "limit"},
        {"/proc file longer than the cap", "/proc/self/status", 10, "limit"},
    };
    for (const auto& c : cases) {
        const auto result = ReadWholeFile(c.path, c.cap);
        ASSERT_FALSE(result) << c.what;
        EXPECT_NE(result.error().find(c.path.string()), std::string::npos)
            << c.what << ": " << result.error();
        EXPECT_NE(result.error().find(c.mention), std::string::npos) << c.what << ": " << result.error();
    }
}

TEST_F(StorageTest, ReadReturnsExactBytes) {
    Plant(dir_ / "empty.sav", "");
    Plant(dir_ / "at-cap.sav", std::string(100, 'y'));
    // An empty file is a success with no bytes, not an error.
    EXPECT_EQ(ReadWholeFile(dir_ / "empty.sav").value(), std::vector<std::uint8_t>{});
    // The cap is inclusive: 100 bytes pass a cap of 100.
    EXPECT_EQ(ReadWholeFile(dir_ / "at-cap.sav", 100).value().size(), 100u);
    // /proc files report a size of 0; the content must still come through.
    const auto status = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(Text(*status).rfind("Name:", 0), 0u);
}

// ---- DataFolder ---------------------------------------------------------------------------

TEST(DataFolderRoot, DefaultRootFollowsTheEnvironment) {
    // An absolute xdg path wins. A relative one is passed over as if it were empty, which leads to
    // the home folder, and with neither set the data goes below the working directory.
    const struct {
        std::string_view xdg, home;
        fs::path expected;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/orbisk"},
        {"", "/home/p", "/home/p/.local/share/orbisk"},
        {"relative/data", "/home/p", "/home/p/.local/share/orbisk"},
        {"", "", "./orbisk-data"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFolder::DefaultRoot(c.xdg, c.home), c.expected)
            << "xdg='" << c.xdg << "' home='" << c.home << "'";
    }
}

// Trailing slashes are cut, so Path() plus "/name" never doubles the slash. For "/" this leaves an
// empty string, and appending "/Cref" gives "/Cref".
TEST(DataFolderRoot, PathIsReadyForAppendingSlashName) {
    EXPECT_EQ(DataFolder("/a/b").Path(), "/a/b");
    EXPECT_EQ(DataFolder("/a/b//").Path(), "/a/b");
    EXPECT_EQ(DataFolder("/").Path() + "/Cref", "/Cref");
}

TEST_F(StorageTest, WriteCreatesFoldersAndNamesWorkWithOrWithoutLeadingSlash) {
    DataFolder folder(dir_);
    EXPECT_FALSE(folder.DirectoryExists("/Cref"));
    ASSERT_TRUE(folder.Write("/Cref/money.sav", Bytes("150")));
    EXPECT_TRUE(folder.DirectoryExists("Cref"));
    EXPECT_TRUE(folder.FileExists("Cref/money.sav"));
    // Existing is not enough for either question: a folder is no file, and on the next line a file
    // is no folder.
    EXPECT_FALSE(folder.FileExists("/Cref"));
    EXPECT_FALSE(folder.DirectoryExists("/Cref/money.sav"));
    EXPECT_EQ(Text(folder.Read("Cref/money.sav").value()), "150");
    EXPECT_EQ(Slurp(folder.Path() + "/Cref/money.sav"), "150");
    EXPECT_FALSE(folder.Read("/Cref/missing.sav"));
}

TEST_F(StorageTest, CreateDirectoryMakesParentsAndReportsAFileInTheWay) {
    // The root itself does not exist yet, so the next call has to make it along with both levels
    // below.
    DataFolder folder(dir_ / "root");
    ASSERT_TRUE(folder.CreateDirectory("/Cref/deep"));
    EXPECT_TRUE(folder.DirectoryExists("/Cref/deep"));
    ASSERT_TRUE(folder.Write("/TavelCore.dat", Bytes("x")));
    // The parent is a file, so no folder can be made in it; the error must name what is in the
    // way.
    const auto blocked = folder.CreateDirectory("/TavelCore.dat/sub");
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().find("TavelCore.dat"), std::string::npos) << blocked.error();
}

// The root lies one level inside the temporary folder, so a name that did climb out would land at
// dir_ / "escaped.sav", where the test can look for it.
TEST_F(StorageTest, NamesCannotClimbOutOfTheFolder) {
    std::vector<std::string> lines;
    int flushes = 0;
    DataFolder folder(dir_ / "root", Watching(lines, flushes));
    EXPECT_FALSE(folder.Write("/Cref/../../escaped.sav", Bytes("x")));
    EXPECT_FALSE(folder.Read("../escaped.sav"));
    EXPECT_FALSE(folder.FileExists("/.."));
    EXPECT_FALSE(fs::exists(dir_ / "escaped.sav"));
    // The refused write is the one that gets reported; the refused read and the existence check
    // stay silent.
    EXPECT_EQ(lines.size(), 1u);
    // Dots inside a name are just a name.
    EXPECT_TRUE(folder.Write("/Cref/..money..sav", Bytes("x")));
}

TEST_F(StorageTest, UnwritableFolderIsToldOncePerSession) {
    Plant(dir_ / "not-a-folder", "a regular file where the data folder's parent should be");
    // Two roots that cannot be made: one has a regular file as its parent, the other is in /proc,
    // which takes no new folders even from root.
    const fs::path roots[] = {dir_ / "not-a-folder" / "orbisk", "/proc/orbisk-storage-test"};
    for (const auto& root : roots) {
        std::vector<std::string> lines;
        int flushes = 0;
        DataFolder folder(root, Watching(lines, flushes));
        // A payout writes two files, maybe every frame, and the board save follows.
        for (int frame = 0; frame < 50; ++frame) {
            // 50 rounds of three writes make 150 failures for one report line, although the names
            // differ and one lacks its leading slash.
            EXPECT_FALSE(folder.Write("/Cref/money.sav", Bytes("1")));
            EXPECT_FALSE(folder.Write("Cref/moneyReal.sav", Bytes("2")));
            EXPECT_FALSE(folder.Write("/MainSaveLoad.dat", Bytes("3")));
        }
        // The hook belongs to completed changes, so failed writes must not run it.
        EXPECT_EQ(flushes, 0) << root;
        ASSERT_EQ(lines.size(), 1u) << root;
        EXPECT_NE(lines[0].find("saves cannot be written to " + root.string()), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find("playing on without saving"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    }
}

// The number of lines tells the story: 0 after a good write, 1 after two equal failures, 2 after a
// different one, still 2 while other saves work, 3 once the broken save works again, and 4 when it
// fails anew.
TEST_F(StorageTest, SavesThatWorkAgainOrFailAnotherWayAreToldOnce) {
    std::vector<std::string> lines;
    int flushes = 0;
    const fs::path root = dir_ / "root";
    DataFolder folder(root, Watching(lines, flushes));
    ASSERT_TRUE(folder.Write("/Cref/money.sav", Bytes("1")));
    EXPECT_TRUE(lines.empty());
    // A folder in place of the file: the rename fails, for every try of this file.
    fs::remove(root / "Cref" / "money.sav");
    // The folder is not empty, so it cannot simply be replaced by the file.
    fs::create_directories(root / "Cref" / "money.sav" / "inside");
    EXPECT_FALSE(folder.Write("/Cref/money.sav", Bytes("2")));
    EXPECT_FALSE(folder.Write("/Cref/money.sav", Bytes("2")));
    ASSERT_EQ(lines.size(), 1u);
    // Another cause: the name cannot be a file.
    EXPECT_FALSE(folder.Write("/Cref/../../x.sav", Bytes("3")));
    ASSERT_EQ(lines.size(), 2u);
    // Another save works, but this one still fails: nothing "works again" yet.
    EXPECT_TRUE(folder.Write("/Cref/moneyReal.sav", Bytes("4")));
    EXPECT_TRUE(folder.Write("/MainSaveLoad.dat", Bytes("4")));
    ASSERT_EQ(lines.size(), 2u) << lines.back();
    // Every save that failed works again: told once, and a later failure is news again.
    fs::remove_all(root / "Cref" / "money.sav");
    EXPECT_TRUE(folder.Write("/Cref/money.sav", Bytes("4")));
    EXPECT_TRUE(folder.Write("/Cref/money.sav", Bytes("4")));
    // The name refused earlier can never be written, so it must not hold back this message. The
    // second good write adds no line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("again"), std::string::npos) << lines[2];
    fs::remove(root / "Cref" / "money.sav");
    fs::create_directories(root / "Cref" / "money.sav" / "inside");
    EXPECT_FALSE(folder.Write("/Cref/money.sav", Bytes("5")));
    // The cause is the same as the first time, yet it is told again because the recovery in
    // between cleared what was remembered.
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(StorageTest, AnythingButAFolderWhereTheSaveFolderGoesIsSetAside) {
    // The text of each pair serves three times: as the name of the root folder, as part of the
    // expected message and as the label of a failure.
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"a file", [](const fs::path& at) { Plant(at, "not a folder"); }},
        {"a symbolic link", [](const fs::path& at) { fs::create_symlink("/tmp", at); }},
        {"a named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    };
    for (const auto& [what, make] : cases) {
        const fs::path root = dir_ / what;
        fs::create_directories(root);
        make(root / "Cref");
        std::vector<std::string> lines;
        int flushes = 0;
        DataFolder folder(root, Watching(lines, flushes));
        // The first save of a variable makes its folder; every later one must work too.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(folder.Write("/Cref/money.sav", Bytes("1"))) << what;
            EXPECT_TRUE(folder.Write("/MainSaveLoad.dat", Bytes("2"))) << what;
        }
        // Three rounds, one line: the obstacle is moved once, and the writes after that find a
        // real folder.
        ASSERT_EQ(lines.size(), 1u) << what;
        EXPECT_NE(lines[0].find(root.string() + "/Cref: " + what + " stands where the save folder should be"),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find("Cref.corrupt"), std::string::npos) << lines[0];
        // symlink_status does not follow links. With plain status, a link to a folder would pass
        // as a folder even if nothing had been set aside.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(root / "Cref")));
        EXPECT_TRUE(fs::exists(fs::symlink_status(root / "Cref.corrupt"))) << what;
        EXPECT_TRUE(fs::exists("/tmp")) << "a link's target is left alone";
    }
    // The obstacle was renamed, not emptied: its old content is still there to read.
    EXPECT_EQ(Text(DataFolder(dir_ / "a file").Read("Cref.corrupt").value()), "not a folder");
}

TEST_F(StorageTest, StaleTemporariesOfKilledRunsAreRemovedAndNothingElse) {
    const std::string own = ".money.sav.tmp-" + std::to_string(::getpid());
    // The sweep takes the root and Cref. Process 1 is in use on a running system, so a number that
    // belongs to a live process does not keep a file from being removed.
    const char* stale[] = {".MainSaveLoad.dat.tmp-1", "Cref/.money.sav.tmp-99999", "Cref/.x.tmp-12"};
    // Near misses that must stay: a real save, no number, a letter after the number, no leading
    // dot, and a matching name in a folder the sweep does not enter.
    const char* kept[] = {"MainSaveLoad.dat",        "Cref/money.sav",        "Cref/.money.sav.tmp-",
                          "Cref/.money.sav.tmp-12x", "Cref/money.sav.tmp-12", "deeper/.a.tmp-3"};
    for (const char* name : stale) Plant(dir_ / name, "x");
    for (const char* name : kept) Plant(dir_ / name, "x");
    // This name carries the number of the running process, so it could be a write in progress.
    Plant(dir_ / "Cref" / own, "x");
    DataFolder folder(dir_);
    EXPECT_EQ(folder.RemoveStaleTemporaries(), 3);
    for (const char* name : stale) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_TRUE(fs::exists(dir_ / "Cref" / own)) << "this process's own temporary";
}

TEST_F(StorageTest, AfterWriteHookRunsOncePerChange) {
    std::vector<std::string> lines;
    int flushes = 0;
    DataFolder folder(dir_, Watching(lines, flushes));
    ASSERT_TRUE(folder.Write("/Cref/money.sav", Bytes("1")));
    ASSERT_TRUE(folder.Write("/Cref/moneyReal.sav", Bytes("2")));
    EXPECT_EQ(flushes, 2);
    // Setting a save aside changes what is stored and so counts like a write; making an empty
    // folder, below, does not.
    ASSERT_TRUE(folder.MoveAside("/Cref/money.sav"));
    EXPECT_EQ(flushes, 3);
    ASSERT_TRUE(folder.CreateDirectory("/Empty"));
    EXPECT_EQ(flushes, 3);
}

TEST_F(StorageTest, MoveAsideNeverOverwritesAnEarlierBadSave) {
    DataFolder folder(dir_);
    // The first copy gets the plain suffix and later ones a number before it, starting at 1.
    const char* expected[] = {"/Cref/money.sav.corrupt", "/Cref/money.sav.1.corrupt",
                              "/Cref/money.sav.2.corrupt"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(folder.Write("/Cref/money.sav", Bytes("bad " + std::to_string(i))));
        const auto aside = folder.MoveAside("/Cref/money.sav");
        ASSERT_TRUE(aside) << aside.error();
        EXPECT_EQ(*aside, expected[i]);
        EXPECT_FALSE(folder.FileExists("/Cref/money.sav"));
    }
    // Read back after all three moves, so a later move that overwrote an earlier copy would show
    // here.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(folder.Read(expected[i]).value()), "bad " + std::to_string(i));

    // The loop moved the last copy away, so there is nothing left under this name and the call
    // must return an error.
    const auto missing = folder.MoveAside("/Cref/money.sav");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("money.sav"), std::string::npos) << missing.error();
}

} // namespace
} // namespace orbisk

namespace orbisk {
namespace {

TEST(DataFolderFolders, AFolderRemovedDuringTheRunIsMadeAgain) {
    const testing::TempDir temp("unit-storage");
    const fs::path root = temp / "data";
    DataFolder folder(root);
    ASSERT_TRUE(folder.Write("/Cref/money.sav", std::vector<std::uint8_t>{1}));
    // The root goes too, not just Cref. The next write must therefore make both again and cannot
    // rely on having made them once.
    fs::remove_all(root); // the player cleared the game's data while it ran
    EXPECT_TRUE(folder.Write("/Cref/money.sav", std::vector<std::uint8_t>{2}));
    EXPECT_TRUE(fs::exists(root / "Cref/money.sav"));
}

} // namespace
} // namespace orbisk
