/*
 * Checks how levels are chosen, replaced and saved, running the real manager against a temporary
 * data folder and a scene stepped by hand. The fixture owns the saved variables, and Build wires
 * them into a manager whose level templates write to a shared log. Creation loads the variables
 * and the first Frame makes the level, so Build comes before Frame and further loads come after
 * it. Results are read from the static level references, the log and the files on disk. The kill
 * tests write their state to disk before Build, as a restarted run would find it.
 */
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/LevelSaves.h"
#include "core/LevelSource.h"
#include "core/OrbiskLevelManager.h"
#include "core/SaveLoadSystem.h"
#include "core/UIEffectsManager.h"
#include "cref/CrefBrain.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefLoader.h"
#include "input/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/nrbf/RecordCodec.h"
#include "platform/storage/DataFolder.h"
#include "save/MainSaveLoad.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Tavel::Cref;
namespace fs = std::filesystem;

// Counts level-manager hooks so the tests can see what ran when.
struct ProbeLevel : LevelManager {
    // Both hooks dereference this without a check, so whoever adds the component must set it
    // before either hook runs.
    std::vector<std::string>* log = nullptr;
    // The base runs first, so an "init" entry in the log means the base's own work has already
    // returned.
    void InitLevel() override {
        LevelManager::InitLevel();
        log->push_back("init " + Owner().Name());
    }
    void OnCreate() override { log->push_back("create " + Owner().Name()); }
};

// Makes a template that builds one named root carrying a ProbeLevel. The name is copied into the
// closure but the log is held by reference, so the log must outlive every use of the template.
orbisk::Template Level(std::string name, std::vector<std::string>& log) {
    return [name, &log](orbisk::Scene& scene, orbisk::SceneObject* parent) -> orbisk::SceneObject& {
        orbisk::SceneObject& root = scene.CreateObject(name, parent);
        root.AddComponent<ProbeLevel>().log = &log;
        return root;
    };
}

class GameManagerTest : public ::testing::Test {
protected:
    // Gives each variable the save folder and lists it in the brain before any test body runs.
    // Build relies on this, since it only points the manager at variables that are already set up.
    void SetUp() override {
        folder = std::make_unique<orbisk::DataFolder>(root);
        engine.SetDataFolder(folder.get());
        for (CrefBase* c : std::initializer_list<CrefBase*>{&current, &rnd, &awake}) {
            c->SetSaveFolder(folder.get());
            brain.allCrefs.push_back(c);
        }
        // The Id names the file a variable is saved in: "currentLevelIndex" goes to
        // Cref/currentLevelIndex.sav under the root, which is the path the tests look for.
        current.Id = "currentLevelIndex";
        rnd.Id = "rndLevelIndex";
        awake.Id = "postGameAwake";
    }

    // Builds a manager with the given numbers of authored and random levels, named level0, level1
    // and random0, random1 and so on. The build scope lasts until the return, so fields can still
    // be wired after AddComponent, while the loading and signalling of creation are done by the
    // time the caller gets the manager.
    GameManager& Build(int levels, int randomLevels) {
        orbisk::BuildScope build(engine.GetScene());
        orbisk::SceneObject& obj = engine.GetScene().CreateObject("GameManager");
        auto& gm = obj.AddComponent<GameManager>();
        auto& loader = obj.AddComponent<Helper::CrefLoader>();
        // Just the two indices are listed for loading. A test that adds another saved variable has
        // to load it itself.
        loader.crefs = {orbisk::Ref<CrefBase>(&current), orbisk::Ref<CrefBase>(&rnd)};
        gm._crefBrain = &brain;
        gm._PostGameAwakeEvent = &awake;
        gm.currentLevelIndex = &current;
        gm.rndLevelIndex = &rnd;
        gm._loader = &loader;
        for (int i = 0; i < levels; ++i) gm.Levels.push_back(Level("level" + std::to_string(i), log));
        for (int i = 0; i < randomLevels; ++i)
            gm.RandomLevels.push_back(Level("random" + std::to_string(i), log));
        // The manager's static Cam is expected to be set after creation, so a camera marked as
        // main has to be in the scene by then.
        engine.GetScene().CreateObject("Main Camera").AddComponent<orbisk::Camera>().isMain = true;
        return gm;
    }
    // Name of the active level's root object, or an empty string while no level is active.
    std::string LevelName() const {
        LevelManager* level = GameManager::activeLevel.Get();
        return level ? level->Owner().Name() : "";
    }

    orbisk::testing::TempDir temp{"unit-gm"};
    // Must stay below temp: members are initialised in declaration order, and this one reads
    // temp's path.
    const fs::path root = temp.Path();
    std::unique_ptr<orbisk::DataFolder> folder;
    orbisk::Engine engine;
    CrefBrain brain;
    CrefINT current, rnd;
    CrefEvent awake;
    std::vector<std::string> log;
};

TEST_F(GameManagerTest, CreationGivesDefaultsThenLoadsThenSignals) {
    current.SetDefaultValue(0);
    {
        // The record is encoded and written straight to the file instead of through the variable,
        // so the value 1 exists on disk alone and memory can only get it by loading.
        std::vector<std::uint8_t> bytes = orbisk::nrbf::EncodeRecord<CrefRecordCodec>(
            CrefINTSaveReference{{std::string("currentLevelIndex")}, 1});
        ASSERT_TRUE(folder->Write("/Cref/currentLevelIndex.sav", bytes));
    }
    // One method serves both events and notes the index at that moment. The order of the values
    // therefore shows the order of the steps: 0 from the default, 1 from the load, and 1 again
    // when the signal comes after it.
    struct Probe : orbisk::Component {
        CrefINT* current = nullptr;
        std::vector<int> seen;
        void Seen() { seen.push_back(current->Value()); }
    };
    auto& probe = engine.GetScene().CreateObject("probe").AddComponent<Probe>();
    probe.current = &current;
    current.AddEvent(orbisk::Callback::Of<&Probe::Seen>(probe));
    awake.AddEvent(orbisk::Callback::Of<&Probe::Seen>(probe));
    GameManager& gm = Build(3, 0);
    EXPECT_EQ(GameManager::instance.Get(), &gm);
    ASSERT_TRUE(GameManager::Cam);
    EXPECT_EQ(engine.GetClock().TargetFrameRate(), 60);
    EXPECT_EQ(probe.seen, (std::vector<int>{0, 1, 1}))
        << "default, then the saved value, then the post-start signal";
    EXPECT_EQ(gm.RandomLevels.size(), 3u) << "no random levels: the authored ones repeat";
    EXPECT_TRUE(fs::exists(root / "TavelCore.dat"));
    EXPECT_TRUE(log.empty()) << "the level is made on the first frame, not at creation";
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"create level1", "init level1"}));
}

// With two authored and two random levels, indices 0 and 1 pick from the authored list and ignore
// the random index. From 2 upwards the random index decides, so 2 with 0 gives random0, and 7 with
// 1 gives random1.
TEST_F(GameManagerTest, LevelChoiceTable) {
    struct Case {
        int current, rnd;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, "level0"}, {1, 1, "level1"}, {2, 0, "random0"}, {2, 1, "random1"}, {7, 1, "random1"}};
    GameManager& gm = Build(2, 2);
    // Lets the manager do its own first load, so each LoadLevel below replaces an existing level.
    engine.Frame(0.1f);
    for (const Case& c : cases) {
        current.SetValue(c.current);
        rnd.SetValue(c.rnd);
        gm.LoadLevel();
        EXPECT_EQ(LevelName(), c.expected) << c.current << "/" << c.rnd;
        EXPECT_EQ(LevelManager::instance.Get(), GameManager::activeLevel.Get());
    }
    // No frame has run since the loop's loads, so a removal put off to the end of a frame would
    // leave level0 findable here.
    EXPECT_EQ(engine.GetScene().Find("level0"), nullptr) << "the previous level is gone at once";
}

// Past the authored levels the level source makes the board of each index; an index it has nothing
// for falls back to the random list. Inside the authored range it is never asked.
TEST_F(GameManagerTest, PastTheAuthoredLevelsTheSourceMakesEachIndex) {
    struct Source : LevelSource {
        std::vector<std::string>* log = nullptr;
        // LevelAt hands out a pointer, so the template has to live somewhere after the return. It
        // stays valid until the next call that makes a level replaces it.
        std::optional<orbisk::Template> made;
        // Filled before the index is examined, so a request that ends in nullptr is counted too.
        std::vector<int> asked;
        const orbisk::Template* LevelAt(int index) override {
            asked.push_back(index);
            if (index == 9) return nullptr;
            made = Level("made" + std::to_string(index), *log);
            return &*made;
        }
    } source;
    source.log = &log;
    struct Case {
        int current, rnd;
        const char* expected;
    };
    const Case cases[] = {{1, 1, "level1"}, {2, 0, "made2"}, {7, 1, "made7"}, {9, 1, "random1"}};
    GameManager& gm = Build(2, 2);
    gm.pastAuthored = &source;
    engine.Frame(0.1f);
    for (const Case& c : cases) {
        current.SetValue(c.current);
        rnd.SetValue(c.rnd);
        gm.LoadLevel();
        EXPECT_EQ(LevelName(), c.expected) << c.current << "/" << c.rnd;
    }
    // Index 1, and the 0 of the first frame, are missing because both lie inside the two authored
    // levels. Index 9 is present although it ended in the random list: the source is asked first.
    EXPECT_EQ(source.asked, (std::vector<int>{2, 7, 9}));
    current.SetValue(7);
    gm.LoadNextLevel();
    EXPECT_EQ(LevelName(), "made8") << "the next level past the authored ones is the source's too";
}

// On the first load there is no earlier level to remove. An object outside any level must survive
// it.
TEST_F(GameManagerTest, FirstLoadDestroysNothing) {
    orbisk::SceneObject& other = engine.GetScene().CreateObject("unrelated");
    Build(1, 0);
    engine.Frame(0.1f);
    EXPECT_TRUE(other.IsAlive());
    EXPECT_EQ(LevelName(), "level0");
}

TEST_F(GameManagerTest, NextLevelSavesOnlyTheIndexInsideTheAuthoredRange) {
    // Two authored levels and a start at 0 make the next index 1, still inside the range, so no
    // random draw takes place.
    GameManager& gm = Build(2, 3);
    engine.Frame(0.1f);
    gm.LoadNextLevel();
    EXPECT_EQ(current.Value(), 1);
    EXPECT_EQ(LevelName(), "level1");
    EXPECT_TRUE(fs::exists(root / "Cref/currentLevelIndex.sav"));
    EXPECT_FALSE(fs::exists(root / "Cref/rndLevelIndex.sav")) << "the random index is untouched";
}

TEST_F(GameManagerTest, PastTheAuthoredLevelsEveryNextDrawsAndSavesARandomIndexFirst) {
    struct Probe : orbisk::Component {
        std::vector<std::string>* log = nullptr;
        CrefINT* rnd = nullptr;
        void Drawn() { log->push_back("drawn " + std::to_string(rnd->Value())); }
    };
    // With one authored level, each next index from 1 upwards is already past the range, so each
    // of the twenty steps has to draw.
    GameManager& gm = Build(1, 3);
    engine.Frame(0.1f);
    auto& probe = engine.GetScene().CreateObject("probe").AddComponent<Probe>();
    probe.log = &log;
    probe.rnd = &rnd;
    rnd.AddEvent(orbisk::Callback::Of<&Probe::Drawn>(probe));
    // The draw is random, so one pass would say little about its range. Twenty passes check the
    // bounds 0 to 2 again and again, and the log is cleared so that each pass sees its own
    // entries.
    for (int i = 0; i < 20; ++i) {
        log.clear();
        gm.LoadNextLevel();
        // The three entries are the draw, the creation and the initialisation. This is an ASSERT
        // because log[0] is read next.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].rfind("drawn ", 0), 0u) << "drawn before the level is created";
        EXPECT_GE(rnd.Value(), 0);
        EXPECT_LT(rnd.Value(), 3);
        EXPECT_EQ(LevelName(), "random" + std::to_string(rnd.Value()));
    }
    // The level index goes on counting past the authored range, one per step from 0 to 20, and is
    // not wrapped or clamped.
    EXPECT_EQ(current.Value(), 20);
    EXPECT_TRUE(fs::exists(root / "Cref/rndLevelIndex.sav"));
}

// A run may be killed at any point of a level change. The new level index is
// the commit: saved first, and the level's own saves follow from it at the
// next level load, so a restart finds either the old level as it was or the
// new one afresh, never a mix.
struct KillCase {
    const char* what;
    // The level index on disk when the run starts, and so the level that will be played.
    int savedIndex;
    // The level that the money and the board on disk were saved for.
    int savesOf;
    // Whether money and board are expected to be wiped at the first level load, which happens when
    // the two indices differ.
    bool reset;
};

class LevelChangeKilled : public GameManagerTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(LevelChangeKilled, TheLevelsOwnSavesStartAfreshExactlyWhenTheSavedIndexMovedPastThem) {
    const KillCase& c = GetParam();
    CrefDOUBLE money;
    CrefINT savesOf;
    money.Id = "money";
    savesOf.Id = "savesOfLevel";
    for (CrefBase* cref : std::initializer_list<CrefBase*>{&money, &savesOf}) {
        cref->SetSaveFolder(folder.get());
        brain.allCrefs.push_back(cref);
    }
    // From here to the board's Save the disk is put in the state the killed run left behind. It
    // has to be complete before Build, because creation loads the indices.
    current.SetValue(c.savedIndex);
    current.SaveValue();
    savesOf.SetValue(c.savesOf);
    savesOf.SaveValue();
    money.SetValue(50);
    money.SaveValue();
    MainSaveLoad::instance = std::make_unique<MainSaveLoad>();
    // A single occupied place is enough to tell the outcomes apart: one entry left means the board
    // was kept, none means it was reset.
    MainSaveLoad::instance->SavedPlacementReferences.Add(MainSaveLoad::PlacementReferences{true, 3, true, 0});
    MainSaveLoad::Save(*folder);

    LevelSaves saves;
    saves.freshEachLevel = {&money};
    saves.savesOfLevel = &savesOf;
    GameManager& gm = Build(3, 0);
    gm.levelSaves = &saves;
    savesOf.LoadValue(); // the game lists it on the loader
    // The first level load compares the two indices. With 2 saved and saves of level 1, money
    // falls from 50 to 0, the board is emptied and the owner becomes 2. With 1 and 1, or 0 and 0,
    // all is kept.
    engine.Frame(0.1f);

    // What the level's components read back, and what the next start will.
    money.LoadValue();
    MainSaveLoad::Load(*folder);
    savesOf.LoadValue();
    EXPECT_EQ(LevelName(), "level" + std::to_string(c.savedIndex));
    EXPECT_EQ(money.Value(), c.reset ? 0.0 : 50.0);
    EXPECT_EQ(MainSaveLoad::instance->SavedPlacementReferences.Count(), c.reset ? 0u : 1u);
    EXPECT_EQ(savesOf.Value(), c.savedIndex) << "the saves now belong to the level played";
}

INSTANTIATE_TEST_SUITE_P(Restarts, LevelChangeKilled,
                         ::testing::Values(KillCase{"a plain restart", 1, 1, false},
                                           KillCase{"killed after the new index was saved", 2, 1, true},
                                           KillCase{"saves from before levels, first level", 0, 0, false}));

TEST_F(GameManagerTest, NextLevelSavesTheNewIndexBeforeTheNewLevelIsMade) {
    // The new level reads its saves while it is made: by then the index that owns them is on disk.
    struct IndexOnDisk : LevelManager {
        CrefINT* saved = nullptr;
        // Stays at -1 if OnCreate does not run, a value no saved index in this test has.
        int seen = -1;
        void OnCreate() override {
            // A second variable with the same Id and folder has nothing in memory, so what it
            // loads comes from the file. Reading the original would show the new index even if it
            // had not been saved yet.
            CrefINT copy;
            copy.Id = saved->Id;
            copy.SetSaveFolder(saved->SaveFolder());
            copy.LoadValue();
            seen = copy.Value();
        }
    };
    GameManager& gm = Build(1, 0);
    // Added after Build, which makes the authored range two levels long by the time of
    // LoadNextLevel. Index 1 therefore selects this template and not a random one.
    gm.Levels.push_back([this](orbisk::Scene& scene, orbisk::SceneObject* parent) -> orbisk::SceneObject& {
        orbisk::SceneObject& level = scene.CreateObject("level1", parent);
        level.AddComponent<IndexOnDisk>().saved = &current;
        return level;
    });
    engine.Frame(0.1f);
    gm.LoadNextLevel();
    auto* level = dynamic_cast<IndexOnDisk*>(GameManager::activeLevel.Get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->seen, 1);
}

// Assigning does not look for an existing entry, so a caller that repeats it puts the same camera
// on the stack again.
TEST_F(GameManagerTest, AssignToCameraTwiceStacksTwice) {
    Build(1, 0);
    auto& fx = engine.GetScene().CreateObject("fx").AddComponent<Tavel::Core::UIEffectsManager>();
    fx.MyCam = &fx.Owner().AddComponent<orbisk::Camera>();
    fx.AssignToCamera();
    fx.AssignToCamera();
    ASSERT_EQ(GameManager::Cam->OverlayStack().size(), 2u);
    EXPECT_EQ(GameManager::Cam->OverlayStack()[1].Get(), fx.MyCam.Get());
}

// Three bytes that do not decode must not stop the start. The damaged file is kept under a new
// name, and the original name gets a record that decodes again.
TEST_F(GameManagerTest, DamagedLegacyRecordIsSetAsideAndReplaced) {
    ASSERT_TRUE(folder->Write("/TavelCore.dat", std::vector<std::uint8_t>{1, 2, 3}));
    SaveLoadSystem::Load(*folder);
    EXPECT_TRUE(SaveLoadSystem::instance);
    EXPECT_TRUE(fs::exists(root / "TavelCore.dat.corrupt"));
    auto bytes = folder->Read("/TavelCore.dat");
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(orbisk::nrbf::DecodeRecord<SaveLoadSystemCodec>(*bytes)) << "a fresh record was written";
}

TEST(OrbiskLevelManager, RegistersTheLevelAndItsManagers) {
    orbisk::Engine engine;
    orbisk::SceneObject& level = engine.GetScene().CreateObject("level");
    auto& manager = level.AddComponent<OrbiskLevelManager>();
    manager.playerController = &level.AddComponent<PlayerController>();
    // Called by hand, as there is no GameManager in this test to do it.
    manager.InitLevel();
    EXPECT_EQ(LevelManager::instance.Get(), &manager);
    EXPECT_EQ(PlayerController::instance.Get(), manager.playerController);
    // Both static references have to read as empty once the level is gone, or later code would
    // reach into destroyed objects.
    engine.GetScene().Destroy(level);
    EXPECT_FALSE(LevelManager::instance);
    EXPECT_FALSE(PlayerController::instance);
}

} // namespace
