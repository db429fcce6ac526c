/*
 * Checks the variables themselves: change events, text forms, saving and loading, damaged save
 * files and the JSON that defines them. The fixture opens a data folder in a temporary directory
 * and creates variables that save there as Cref/<Id>.sav, while a counter component records change
 * events and a vector collects the folder's reports. Variables made with the same Id share one
 * file, which is how a test loads what another variable wrote. Tests often overwrite a value
 * before loading, so that the expected one can only come from disk. The asset tests need no
 * fixture and fill a store and a brain from JSON text.
 */
#include "cref/CrefAssets.h"
#include "cref/CrefBrain.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefLoader.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Tavel::Cref;
namespace fs = std::filesystem;

// Counts change events of the variables it listens to.
struct Counter : orbisk::Component {
    int changes = 0;
    void Changed() { ++changes; }
    // Each call builds a new callback, yet RemoveEvent finds the one added earlier, because
    // callbacks to the same object and method compare equal.
    orbisk::Callback Cb() { return orbisk::Callback::Of<&Counter::Changed>(*this); }
};

// A fresh data folder per test, with reports captured.
class CrefTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbisk::DataFolder::Options options;
        // The report function captures the fixture, so the lines of a folder end up in the vector
        // of the test that runs.
        options.report = [this](const std::string& line) { reports.push_back(line); };
        folder = std::make_unique<orbisk::DataFolder>(root, options);
        counter = &engine.GetScene().CreateObject("counter").AddComponent<Counter>();
    }

    template<class T>
    T& Make(const char* id) {
        // The fixture owns the variable until the test ends. The returned reference stays valid
        // when the vector grows, since only the pointers move. The same id may be used again: that
        // gives a second variable on the same file.
        auto cref = std::make_unique<T>();
        cref->Id = id;
        // The variable keeps the folder that is current now; a test that swaps the folder has to
        // do so before it calls Make.
        cref->SetSaveFolder(folder.get());
        T& ref = *cref;
        owned.push_back(std::move(cref));
        return ref;
    }
    void WriteRaw(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // Writes past the data folder, so the Cref directory may not exist yet. The temporary
        // stream closes at the end of its statement, and the bytes are in the file before the next
        // load.
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The order of these members matters. The root path is taken from the temporary directory, so
    // that comes first. Destruction runs backwards: the engine goes before the variables its
    // components refer to, the variables before their folder, and the folder before the directory.
    orbisk::testing::TempDir temp{"unit-cref"};
    const fs::path root = temp.Path();
    std::unique_ptr<orbisk::DataFolder> folder;
    std::vector<std::unique_ptr<CrefBase>> owned;
    std::vector<std::string> reports;
    orbisk::Engine engine;
    Counter* counter = nullptr;
};

TEST_F(CrefTest, EveryWriteOfValueNotifiesEvenWhenUnchanged) {
    auto& v = Make<CrefINT>("n");
    v.AddEvent(counter->Cb());
    v.SetValue(3);
    v.SetValue(3);
    EXPECT_EQ(counter->changes, 2);
    v.SetDefaultValue(9); // defaults are silent and leave the value alone
    EXPECT_EQ(counter->changes, 2);
    EXPECT_EQ(v.Value(), 3);
}

TEST_F(CrefTest, ResetDefaultValueCopiesTheDefaultAndNotifies) {
    auto& i = Make<CrefINT>("i");
    auto& d = Make<CrefDOUBLE>("d"); // the double resets like every other kind
    auto& e = Make<CrefEvent>("e");
    i.SetDefaultValue(7);
    d.SetDefaultValue(2.5);
    i.AddEvent(counter->Cb());
    d.AddEvent(counter->Cb());
    e.AddEvent(counter->Cb());
    i.SetValue(1);
    d.SetValue(1);
    // Forgets the two writes above, so the count of 2 below comes from the resets alone.
    counter->changes = 0;
    i.ResetDefaultValue();
    d.ResetDefaultValue();
    e.ResetDefaultValue();
    EXPECT_EQ(i.Value(), 7);
    EXPECT_EQ(d.Value(), 2.5);
    EXPECT_EQ(counter->changes, 2) << "the event resets to nothing and tells nobody";
}

TEST_F(CrefTest, ListenerAddedTwiceHearsTwiceAndOneRemoveTakesOne) {
    auto& v = Make<CrefBOOL>("b");
    v.AddEvent(counter->Cb());
    v.AddEvent(counter->Cb());
    v.SetValue(true);
    // Two listeners hear the first write and one hears the second: 2 + 1 = 3.
    v.RemoveEvent(counter->Cb());
    v.SetValue(false);
    EXPECT_EQ(counter->changes, 3);
}

TEST_F(CrefTest, TextForms) {
    auto& b = Make<CrefBOOL>("b");
    auto& f = Make<CrefFLOAT>("f");
    auto& d = Make<CrefDOUBLE>("d");
    auto& i = Make<CrefINT>("i");
    auto& l = Make<CrefLONG>("l");
    auto& u = Make<CrefULONG>("u");
    auto& s = Make<CrefSTRING>("s");
    auto& e = Make<CrefEvent>("tick");
    auto& t = Make<CrefTransform>("t");
    b.SetValue(true);
    f.SetValue(0.5f);
    // 0.1 has no exact binary form; the text must still be the short one, without a tail of
    // digits.
    d.SetValue(0.1);
    i.SetValue(-42);
    // The extremes of both 64-bit kinds. The unsigned maximum would read as -1 if it were handled
    // as signed on the way to text.
    l.SetValue(std::numeric_limits<std::int64_t>::min());
    u.SetValue(std::numeric_limits<std::uint64_t>::max());
    s.SetValue("Ada");
    const std::pair<const CrefBase*, const char*> cases[] = {{&b, "True"},
                                                             {&f, "0.5"},
                                                             {&d, "0.1"},
                                                             {&i, "-42"},
                                                             {&l, "-9223372036854775808"},
                                                             {&u, "18446744073709551615"},
                                                             {&s, "Ada"},
                                                             {&e, "Event: tick"},
                                                             {&t, ""}};
    // Called through the base class, as the binders do. The transform holds no object yet and
    // gives an empty text.
    for (auto [cref, text] : cases) EXPECT_EQ(cref->ToString(), text) << cref->Id;

    orbisk::SceneObject& obj = engine.GetScene().CreateObject("Board");
    t.SetValue(&obj);
    EXPECT_EQ(t.ToString(), "Board");
    // No frame runs after Destroy, so the variable must stop naming the object at once, not when
    // its memory goes.
    engine.GetScene().Destroy(obj);
    EXPECT_EQ(t.ToString(), "") << "a destroyed transform reads as none";
}

TEST_F(CrefTest, FirstRunLoadKeepsTheDefaultSilentlyAndSaveCreatesTheFile) {
    auto& v = Make<CrefINT>("score");
    v.SetDefaultValue(5);
    v.AddEvent(counter->Cb());
    // Init copies the default and notifies once. The load then finds no file and stays silent, so
    // the count remains 1 until SetValue makes it 2.
    v.Init();
    v.LoadValue();
    EXPECT_EQ(counter->changes, 1) << "only Init notified";
    EXPECT_EQ(v.Value(), 5);
    EXPECT_TRUE(fs::is_directory(root / "Cref")) << "the first load creates the save folder";
    EXPECT_FALSE(fs::exists(root / "Cref/score.sav"));
    v.SetValue(11);
    v.SaveValue();
    EXPECT_TRUE(fs::exists(root / "Cref/score.sav"));
    EXPECT_EQ(counter->changes, 2) << "saving sends nothing";
}

TEST_F(CrefTest, SavesAtFrameEndWriteEachFileOnceWithTheLastValue) {
    int writes = 0;
    orbisk::DataFolder::Options options;
    // Counts the writes that really reach the folder, not the requests to save.
    options.afterWrite = [&writes] { ++writes; };
    // Replaced before the variables are made, so they save into the folder that counts its writes.
    folder = std::make_unique<orbisk::DataFolder>(root, options);
    // The engine runs the folder's waiting saves at the end of a frame, so it has to know this
    // folder.
    engine.SetDataFolder(folder.get());
    auto& money = Make<CrefDOUBLE>("money");
    auto& real = Make<CrefULONG>("real");
    // Each variable asks to be saved five times. The frame writes one file per variable, so two in
    // all, holding the last value, 5.
    for (int pay = 1; pay <= 5; ++pay) {
        money.SetValue(pay);
        money.SaveAtFrameEnd();
        real.SetValue(static_cast<std::uint64_t>(pay));
        real.SaveAtFrameEnd();
    }
    EXPECT_FALSE(fs::exists(root / "Cref/money.sav")) << "nothing is written before the frame ends";
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(folder->FrameEndSaves().Empty());
    // Cleared first, so the 5 read back below can only come from the files.
    money.SetValue(0);
    real.SetValue(0);
    money.LoadValue();
    real.LoadValue();
    EXPECT_EQ(money.Value(), 5);
    EXPECT_EQ(real.Value(), 5u);

    money.SetValue(6);
    money.SaveAtFrameEnd();
    // Writes at once and takes the waiting save off the list. That is the third write, and the
    // frame after it adds none.
    money.SaveValue();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(writes, 3) << "a save in between leaves the frame nothing to write";
}

TEST_F(CrefTest, EveryKindSurvivesASaveAndLoad) {
    auto& b = Make<CrefBOOL>("b");
    auto& d = Make<CrefDOUBLE>("d");
    auto& f = Make<CrefFLOAT>("f");
    auto& i = Make<CrefINT>("i");
    auto& l = Make<CrefLONG>("l");
    auto& u = Make<CrefULONG>("u");
    auto& s = Make<CrefSTRING>("s");
    b.SetValue(true);
    d.SetValue(1234.5678);
    f.SetValue(-0.25f);
    i.SetValue(-7);
    // Too large for a double to hold exactly, so a save that passed through floating point would
    // change the last digits.
    l.SetValue(638412345678901234);
    u.SetValue(18446744073709551615ull);
    // Text outside ASCII takes several bytes per character, so a length counted in characters
    // would cut it short.
    s.SetValue("naïve ✓");
    for (CrefBase* c : std::initializer_list<CrefBase*>{&b, &d, &f, &i, &l, &u, &s}) c->SaveValue();
    // A second set with the same Ids: fresh variables that can only get these values from the
    // files just written.
    auto& b2 = Make<CrefBOOL>("b");
    auto& d2 = Make<CrefDOUBLE>("d");
    auto& f2 = Make<CrefFLOAT>("f");
    auto& i2 = Make<CrefINT>("i");
    auto& l2 = Make<CrefLONG>("l");
    auto& u2 = Make<CrefULONG>("u");
    auto& s2 = Make<CrefSTRING>("s");
    // Only the string has a listener, so the seven loads give a count of 1.
    s2.AddEvent(counter->Cb());
    for (CrefBase* c : std::initializer_list<CrefBase*>{&b2, &d2, &f2, &i2, &l2, &u2, &s2}) c->LoadValue();
    EXPECT_EQ(b2.Value(), true);
    EXPECT_EQ(d2.Value(), 1234.5678);
    EXPECT_EQ(f2.Value(), -0.25f);
    EXPECT_EQ(i2.Value(), -7);
    EXPECT_EQ(l2.Value(), 638412345678901234);
    EXPECT_EQ(u2.Value(), 18446744073709551615ull);
    EXPECT_EQ(s2.Value(), "naïve ✓");
    EXPECT_EQ(counter->changes, 1) << "a load that found a file notifies once";
    ASSERT_TRUE(i2.SaveRef());
    // After a load the variable also keeps the record it read, with the Id it was saved under.
    EXPECT_EQ(i2.SaveRef()->ID, "i");
}

TEST_F(CrefTest, BytesAfterTheEndRecordAreIgnored) {
    // An older build wrote saves in place without truncating; such files must still load.
    auto& s = Make<CrefSTRING>("s");
    s.SetValue("a much longer text than the next one");
    s.SaveValue();
    std::ifstream in(root / "Cref/s.sav", std::ios::binary);
    std::vector<std::uint8_t> longer((std::istreambuf_iterator<char>(in)), {});
    s.SetValue("short");
    s.SaveValue();
    std::ifstream in2(root / "Cref/s.sav", std::ios::binary);
    std::vector<std::uint8_t> shorter((std::istreambuf_iterator<char>(in2)), {});
    // Makes sure that a tail of the long record remains behind the short one; it also keeps the
    // copy below inside the buffer.
    ASSERT_LT(shorter.size(), longer.size());
    // Lays the short record over the front of the long one, as a write in place without truncating
    // would leave it.
    std::copy(shorter.begin(), shorter.end(), longer.begin());
    WriteRaw("Cref/s.sav", longer);
    auto& back = Make<CrefSTRING>("s");
    back.LoadValue();
    EXPECT_EQ(back.Value(), "short");
}

TEST_F(CrefTest, BadSaveFilesKeepTheDefaultAndAreMovedAside) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // What stands in the save's place: the bytes as a file, or something that is no file.
        enum class Entry { File, Folder, LinkToASave, DanglingLink, Pipe } entry = Entry::File;
    };
    // Runs at once and returns the bytes of a real INT record. They are well formed, but the
    // variable loaded below is a DOUBLE. The file other.sav stays on disk as the target of the
    // link case.
    auto intRecord = [&] {
        auto& other = Make<CrefINT>("other");
        other.SetValue(3);
        other.SaveValue();
        std::ifstream in(root / "Cref/other.sav", std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
    }();
    const Case cases[] = {
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}},
        {"empty", {}},
        {"another kind's record", intRecord},
        {"a folder", {}, Case::Entry::Folder},
        {"a link to a good save", {}, Case::Entry::LinkToASave},
        {"a link to nothing", {}, Case::Entry::DanglingLink},
        {"a named pipe", {}, Case::Entry::Pipe},
    };
    for (const Case& c : cases) {
        // Each round starts without reports and ends by removing the new save, so the next entry
        // finds its place free.
        reports.clear();
        const fs::path save = root / "Cref/money.sav";
        switch (c.entry) {
        case Case::Entry::File:
            WriteRaw("Cref/money.sav", c.bytes);
            break;
        case Case::Entry::Folder:
            // The folder gets something inside it, because a plain remove works on an empty folder
            // but fails on a full one.
            fs::create_directories(save / "inside");
            break;
        case Case::Entry::LinkToASave:
            fs::create_symlink(root / "Cref/other.sav", save);
            break;
        case Case::Entry::DanglingLink:
            // Its target does not exist, so a check that follows links would take this for a first
            // run without a save.
            fs::create_symlink(root / "nowhere.sav", save);
            break;
        case Case::Entry::Pipe:
            // Opening a pipe for reading waits until someone writes to it, so a load that opened
            // it before looking at its type would hang here.
            ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
            break;
        }
        auto& money = Make<CrefDOUBLE>("money");
        money.SetDefaultValue(10);
        money.Init();
        // The counter is shared by all rounds and is cleared here. The listener joins after Init,
        // so a count above zero could only come from the load.
        counter->changes = 0;
        money.AddEvent(counter->Cb());
        money.LoadValue();
        EXPECT_EQ(money.Value(), 10) << c.name;
        EXPECT_EQ(counter->changes, 0) << c.name;
        // Looks at the entry itself and not at what it links to. A plain exists would call a
        // dangling link absent while it still stood in the save's place.
        EXPECT_FALSE(fs::exists(fs::symlink_status(root / "Cref/money.sav"))) << c.name;
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_NE(reports[0].find("money.sav"), std::string::npos) << reports[0];
        money.SaveValue(); // the game goes on saving normally
        EXPECT_TRUE(fs::exists(root / "Cref/money.sav")) << c.name;
        fs::remove(root / "Cref/money.sav");
    }
    EXPECT_TRUE(fs::exists(root / "Cref/money.sav.corrupt"));
    // The rounds use one save name, so the second bad entry finds the first .corrupt name taken
    // and gets a number.
    EXPECT_TRUE(fs::exists(root / "Cref/money.sav.1.corrupt")) << "an earlier bad file is never overwritten";
}

TEST_F(CrefTest, AFirstSaveBeforeAnyLoadSetsADamagedFileAside) {
    // The speed was saved before it was loaded: a damaged file vanished without a word.
    WriteRaw("Cref/speed.sav", {'n', 'o', 'p', 'e'});
    auto& speed = Make<CrefFLOAT>("speed");
    speed.Init();
    speed.SetValue(2.5f);
    // The first save looks at the file it is about to replace, even though no load has done so,
    // and moves the damaged one aside.
    speed.SaveValue();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("speed.sav"), std::string::npos) << reports[0];
    EXPECT_TRUE(fs::exists(root / "Cref/speed.sav.corrupt"));
    // By now a good file stands there, and a second save reports nothing more.
    speed.SaveValue();
    EXPECT_EQ(reports.size(), 1u) << "looked at once per run";
    speed.SetValue(0);
    speed.LoadValue();
    EXPECT_EQ(speed.Value(), 2.5f);
}

TEST_F(CrefTest, RecordIdIsNotComparedAtLoad) {
    auto& a = Make<CrefINT>("a");
    a.SetValue(99);
    a.SaveValue();
    // The copy's record still carries the Id "a". The file name alone decides what b loads, so it
    // gets 99.
    fs::copy_file(root / "Cref/a.sav", root / "Cref/b.sav");
    auto& b = Make<CrefINT>("b");
    b.LoadValue();
    EXPECT_EQ(b.Value(), 99);
}

TEST_F(CrefTest, TransformLoadMovesTheObjectWithoutAChangeEvent) {
    orbisk::SceneObject& obj = engine.GetScene().CreateObject("Piece");
    obj.GetTransform().SetPosition({1, 2, 3});
    obj.GetTransform().SetRotation(orbisk::Quat::Euler({0, 90, 0}));
    // All three parts differ from the identity, so a part that the load left out would show.
    obj.GetTransform().SetLocalScale({2, 2, 2});
    auto& t = Make<CrefTransform>("t");
    t.SetValue(&obj);
    t.SaveValue();
    obj.GetTransform().SetPosition({0, 0, 0});
    obj.GetTransform().SetRotation(orbisk::Quat::Identity());
    obj.GetTransform().SetLocalScale({1, 1, 1});
    // The listener joins after SetValue, which would have counted as a change. The load writes
    // into the object and leaves the variable pointing at the same one.
    t.AddEvent(counter->Cb());
    t.LoadValue();
    EXPECT_EQ(counter->changes, 0);
    EXPECT_EQ(obj.GetTransform().Position(), (orbisk::Vec3{1, 2, 3}));
    // The rotation goes through a quaternion and back to angles, so it is compared with a
    // tolerance; position and scale return exactly.
    EXPECT_NEAR(obj.GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(obj.GetTransform().LocalScale(), (orbisk::Vec3{2, 2, 2}));
}

TEST_F(CrefTest, BrainInitThenLoadWithoutFilesGivesOneEventPerVariable) {
    auto& a = Make<CrefINT>("a");
    auto& b = Make<CrefSTRING>("b");
    CrefBrain brain;
    brain.allCrefs = {&a, &b};
    a.AddEvent(counter->Cb());
    b.AddEvent(counter->Cb());
    auto& loader = engine.GetScene().CreateObject("loader").AddComponent<Helper::CrefLoader>();
    loader.crefs = {orbisk::Ref<CrefBase>(&a), nullptr,
                    orbisk::Ref<CrefBase>(&b)}; // empty entries are skipped
    // Init gives each variable its default and one event. Without files the load after it is
    // silent, so two variables make two events. In the other order, Init would put the defaults
    // over the loaded values.
    brain.Init();
    loader.LoadAllCrefs();
    EXPECT_EQ(counter->changes, 2);
    a.SetValue(4);
    loader.SaveAllCrefs();
    EXPECT_TRUE(fs::exists(root / "Cref/a.sav"));
    EXPECT_TRUE(fs::exists(root / "Cref/b.sav"));
}

TEST(CrefAssets, UnsafeOrDuplicateIdsAreRefusedWithFileAndField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The ids become file names, so an empty one, a path separator or a control character is
    // refused. The duplicate differs in kind but would share a save file, and the blame falls on
    // the second entry. 4294967296 is 2 to the power of 32: cut down to 32 bits it would pass as a
    // harmless 0.
    const Case cases[] = {
        {R"({"crefs": [{"Id": "", "kind": "INT"}]})", "crefs[0].Id"},
        {R"({"crefs": [{"Id": "../evil", "kind": "INT"}]})", "crefs[0].Id"},
        {R"({"crefs": [{"Id": "a/b", "kind": "INT"}]})", "crefs[0].Id"},
        {R"({"crefs": [{"Id": "a\\b", "kind": "INT"}]})", "crefs[0].Id"},
        {R"({"crefs": [{"Id": "bell\u0007", "kind": "INT"}]})", "crefs[0].Id"},
        {R"({"crefs": [{"Id": "x", "kind": "INT"}, {"Id": "x", "kind": "BOOL"}]})", "crefs[1].Id"},
        {R"({"crefs": [{"Id": "x", "kind": "COLOR"}]})", "crefs[0].kind"},
        {R"({"crefs": [{"Id": "x", "kind": "INT", "default": 1.5}]})", "crefs[0].default"},
        {R"({"crefs": [{"Id": "x", "kind": "INT", "default": 4294967296}]})", "crefs[0].default"},
    };
    for (const Case& c : cases) {
        // The second argument only names the document for error messages. The texts are all valid
        // JSON, so the refusal has to come from LoadCrefAssets.
        auto doc = orbisk::ParseJson(c.json, "assets/crefs.json");
        ASSERT_TRUE(doc) << c.json;
        // A new store and brain for each case, so an id from an earlier case cannot count as a
        // duplicate.
        orbisk::AssetStore store;
        CrefBrain brain;
        auto result = LoadCrefAssets(**doc, store, brain, nullptr);
        ASSERT_FALSE(result) << c.json;
        EXPECT_EQ(result.error().file, "assets/crefs.json");
        EXPECT_EQ(result.error().field, c.field) << c.json;
        // This holds for the duplicate case too, where the first entry was fine: one bad entry
        // refuses the whole document.
        EXPECT_TRUE(brain.allCrefs.empty()) << "nothing half-loaded";
    }
}

TEST(CrefAssets, LoadsEveryKindWithItsDefault) {
    auto doc = orbisk::ParseJson(R"({"crefs": [
        {"Id": "money", "kind": "DOUBLE", "default": 1.5},
        {"Id": "level", "kind": "INT", "default": 2},
        {"Id": "go", "kind": "EVENT"}]})",
                                 "crefs.json");
    ASSERT_TRUE(doc);
    orbisk::AssetStore store;
    CrefBrain brain;
    ASSERT_TRUE(LoadCrefAssets(**doc, store, brain, nullptr));
    ASSERT_EQ(brain.allCrefs.size(), 3u);
    auto* money = store.Find<CrefDOUBLE>("money");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->Value(), 0) << "the zero value until Init";
    // Loading sets only the defaults; Init turns them into values, as it does in the game.
    brain.Init();
    EXPECT_EQ(money->Value(), 1.5);
    EXPECT_EQ(store.Find<CrefINT>("level")->Value(), 2);
}

} // namespace
