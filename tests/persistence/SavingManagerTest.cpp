// The save coordinator: load order, first start, offline time, saving moments and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "persistence/GameDataFormat.h"
#include "persistence/GameDataHandler.h"
#include "persistence/ReplacedValues.h"
#include "persistence/SavingManager.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "production/StorageData.h"
#include "world/ChunkData.h"

namespace {

namespace fs = std::filesystem;

// A savable that keeps a ChunkData and records what the save system did to it.
struct Probe : Component, ISavable {
    // The journal belongs to the fixture and is shared by the probes, so its order shows the order
    // in which the entities were visited. Ids repeat between entities and need to differ only
    // within one.
    Probe(int id, std::vector<std::string>* journal) : _uniqueID(id), _journal(journal) {}
    int _uniqueID;
    std::vector<std::string>* _journal;
    std::shared_ptr<ChunkData> chunkData;

    // Null means nothing was saved for this probe, and it falls back to Initialize, so a load
    // journals either "init" or "load" for a probe and never both.
    void SetData(std::shared_ptr<SaveRecord> data) override {
        if (!data) {
            Initialize();
            return;
        }
        // A record of another class leaves chunkData null, is journalled as "off" and still
        // reaches onLoad. The range test relies on this when it hands StorageData to probes.
        chunkData = std::dynamic_pointer_cast<ChunkData>(data);
        _journal->push_back("load " + std::to_string(_uniqueID) + (chunkData && chunkData->isActive ? " on" : " off"));
        if (onLoad) onLoad(*this);
    }
    // What every probe does with a record it was given (a check of its own, say).
    static inline std::function<void(Probe&)> onLoad;
    // Hands out the live record, which is null until the probe has been loaded or initialised.
    std::shared_ptr<SaveRecord> GetData() override { return chunkData; }
    void Initialize() override {
        // The flag starts false, so "on" in the journal can only come from a stored record.
        chunkData = std::make_shared<ChunkData>(false);
        _journal->push_back("init " + std::to_string(_uniqueID));
    }
    int GetUniqueID() const override { return _uniqueID; }
};

// A missing file reads as an empty string, so comparing with known contents also proves that the
// file exists.
std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class SavingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("coinstack-save-test-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The data folder, the application state, the current scene and the clock are
        // process-wide, so they are set here for each test and put back in TearDown.
        DataFolder::SetOverride(folder);
        Application::Reset();
        NewScene();
        now = DateTime::FromParts(2026, 3, 4, 12, 0, 0, 0, DateTimeKind::Local);
        // The clock stands still unless a test moves now, which makes saved dates exact. The
        // lambda holds this fixture, so TearDown must remove it before the fixture goes away.
        DateTime::SetNowProvider([this] { return now; });
    }
    void TearDown() override {
        DateTime::SetNowProvider(nullptr);
        // The current scene is cleared before the scene is destroyed, so the global pointer never
        // refers to a dead scene.
        Scene::SetCurrent(nullptr);
        scene.reset();
        Application::Reset();
        DataFolder::SetOverride({});
        fs::remove_all(folder);
    }

    // Manager with entities: 10 = {probe 0, probe 1, child entity 2 = {probe 0}}, 20 = {probe 0}.
    void BuildScene(bool emptyChildSlot = false) {
        // Components go on before the entity that gathers them, and ids are set before any load. A
        // load visits the four probes as Player 0, Player 1, Stack 0, Rooms 0, and the journals
        // expected below follow that order.
        GameObject* m = scene->CreateGameObject("SavingManager");
        manager = m->AddComponent<SavingManager>();
        GameObject* a = scene->CreateGameObject("Player");
        a->AddComponent<Probe>(0, &journal);
        a->AddComponent<Probe>(1, &journal);
        auto* ea = a->AddComponent<SavableEntity>();
        ea->_uniqueID = 10;
        GameObject* c = scene->CreateGameObject("Stack", &a->transform());
        c->AddComponent<Probe>(0, &journal);
        child = c->AddComponent<SavableEntity>();
        child->_uniqueID = 2;
        // The empty slot comes before the real child, so code that stopped at it instead of
        // passing over it would lose child 2.
        if (emptyChildSlot) ea->ChildEntities.push_back(nullptr);
        ea->ChildEntities.push_back(child);
        GameObject* b = scene->CreateGameObject("Rooms");
        b->AddComponent<Probe>(0, &journal);
        auto* eb = b->AddComponent<SavableEntity>();
        eb->_uniqueID = 20;
        // Top-level entities are loaded in the order of this list.
        manager->SavableEntities = {ea, eb};
        entityA = ea;
        entityB = eb;
    }
    fs::path File() const { return folder / "GameData.dat"; }
    std::shared_ptr<GlobalGameData> ReadBack() {
        auto r = GameDataHandler::LoadData(File().string());
        // This is an EXPECT because gtest's ASSERT macros cannot be used in a function that
        // returns a value. After a failure the caller may therefore get null.
        EXPECT_EQ(r.status, GameDataHandler::LoadStatus::Loaded) << r.error;
        return r.data;
    }
    void WriteFile(const std::string& bytes) {
        // Opening for output drops the old contents, and the stream closes on return, so a load
        // right after sees the whole file.
        std::ofstream f(File(), std::ios::binary);
        f << bytes;
    }

    // The next run of the game: a new scene (the old one and its manager are gone).
    void NewScene() {
        // The manager and entity pointers of the fixture dangle from here until BuildScene sets
        // them again. The journal and the clock carry over, so tests clear or move them
        // themselves.
        Scene::SetCurrent(nullptr);
        scene.reset();
        scene = std::make_unique<Scene>();
        Scene::SetCurrent(scene.get());
    }

    fs::path folder;
    std::unique_ptr<Scene> scene;
    DateTime now;
    std::vector<std::string> journal;
    // These four point into the scene, which owns the objects; BuildScene fills them.
    SavingManager* manager = nullptr;
    SavableEntity* entityA = nullptr;
    SavableEntity* entityB = nullptr;
    SavableEntity* child = nullptr;
};

TEST_F(SavingManagerTest, FirstStartInitialisesEverythingAndPauseWritesThePauseTime) {
    BuildScene();
    Log::Capture log;
    manager->LoadData();
    EXPECT_EQ(journal, (std::vector<std::string>{"init 0", "init 1", "init 0", "init 0"}));
    EXPECT_TRUE(log.Contains("Finding data in " + folder.string()));
    // With no earlier save there is no date to measure from, so the offline time is zero.
    EXPECT_EQ(manager->Time.GetOfflineTimeSpan().ticks, 0);
    EXPECT_TRUE(manager->LoadNotice().empty());
    // Loading alone must not create a file.
    EXPECT_FALSE(fs::exists(File()));

    now = now + TimeSpan::FromSeconds(90);
    // The save is triggered through the application event and not by calling SaveData, so the
    // manager's own subscription is tested too.
    Application::Pause(true);
    EXPECT_TRUE(log.Contains("Saving on pause"));
    auto saved = ReadBack();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lastGameDate, now);
    // The manager's data in memory carries the same date as the file it wrote.
    EXPECT_EQ(manager->Data->lastGameDate, now);
}

TEST_F(SavingManagerTest, EntityDictionaryHoldsComponentsBeforeChildren) {
    BuildScene();
    manager->LoadData();
    auto data = std::dynamic_pointer_cast<DataDictionary>(entityA->GetData());
    ASSERT_TRUE(data);
    std::vector<int> keys;
    for (auto& e : data->Entries()) keys.push_back(e.first);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2}));
    // A child entity is stored as a nested dictionary under its own id, in the same key space as
    // the components. That is why the ids of children and components must not clash.
    EXPECT_TRUE(std::dynamic_pointer_cast<DataDictionary>(data->Get(2)));
}

TEST_F(SavingManagerTest, RestoresInSceneOrderAndOfflineTimeIsTheGap) {
    BuildScene();
    manager->LoadData();
    // Initialize leaves the flags false, so they are turned on to tell restored records from fresh
    // ones.
    for (auto* p : scene->FindObjectsOfType<Probe>()) p->chunkData->isActive = true;
    ASSERT_TRUE(manager->SaveData());
    const DateTime savedAt = now;

    // Next run, two hours later.
    NewScene();
    // The journal outlives the scene, so the entries of the first run have to go.
    journal.clear();
    now = savedAt + TimeSpan::FromSeconds(7200);
    BuildScene();
    manager->LoadData();
    EXPECT_EQ(journal, (std::vector<std::string>{"load 0 on", "load 1 on", "load 0 on", "load 0 on"}));
    EXPECT_EQ(manager->Time.LastGameDate, savedAt);
    // The gap runs from the saved date to the current clock: 7200 s is 2 hours.
    EXPECT_DOUBLE_EQ(manager->Time.GetOfflineTimeSpan().TotalHours(), 2.0);
}

TEST_F(SavingManagerTest, ClockSetBackGivesNoOfflineTime) {
    BuildScene();
    manager->LoadData();
    ASSERT_TRUE(manager->SaveData());
    // The gap would be minus one hour. It counts as zero and is no reason for a notice to the
    // player.
    now = now + TimeSpan::FromSeconds(-3600);
    NewScene();
    BuildScene();
    manager->LoadData();
    EXPECT_EQ(manager->Time.GetOfflineTimeSpan().ticks, 0);
    EXPECT_TRUE(manager->LoadNotice().empty());
}

TEST_F(SavingManagerTest, MissingEntriesAreInitialisedAndTheRestRestored) {
    // Entity 10 stored as nothing, entity 20 absent, child 2 absent: only probe 1 of 10 ... none.
    auto top = std::make_shared<DataDictionary>();
    auto a = std::make_shared<DataDictionary>();
    a->Add(1, std::make_shared<ChunkData>(true));
    top->Add(10, a);
    top->Add(99, std::make_shared<ChunkData>(true));  // no longer in the scene: ignored
    WriteFile(GameDataFormat::Serialize(GlobalGameData(now, top)));
    BuildScene();
    manager->LoadData();
    // Probe 0 has no entry, probe 1 is restored, and child 2 and entity 20 are absent, which
    // initialises the probe inside each.
    EXPECT_EQ(journal, (std::vector<std::string>{"init 0", "load 1 on", "init 0", "init 0"}));
    ASSERT_TRUE(manager->SaveData());
    // A save is built from the scene, so an entry without an owner is dropped the next time the
    // file is written.
    EXPECT_FALSE(ReadBack()->data->ContainsKey(99));

    // An entity whose value is nothing is initialised.
    auto nulls = std::make_shared<DataDictionary>();
    nulls->Add(10, nullptr);
    nulls->Add(20, nullptr);
    WriteFile(GameDataFormat::Serialize(GlobalGameData(now, nulls)));
    journal.clear();
    // The same manager can load again in the same scene, and a null entity reaches down to its
    // child, whose probe is initialised as well.
    manager->LoadData();
    EXPECT_EQ(journal, (std::vector<std::string>{"init 0", "init 1", "init 0", "init 0"}));
}

// The reader's findings and the owners' own (made while they take their records) are said
// together once the load is over, one line per field, on the terminal too.
TEST_F(SavingManagerTest, ValuesOutOfRangeGetOneWarningPerField) {
    auto a = std::make_shared<DataDictionary>();
    // The counts -5 and -7 here and -1 in the next record are three findings for one field: the
    // first is quoted and the others become "2 more records". The capacity -3 occurs once, so it
    // has no such suffix.
    a->Add(0, std::make_shared<StorageData>(std::vector<ResourceData>{{1, -5}, {2, -7}, {3, 4}}, 1, -3, 9));
    a->Add(1, std::make_shared<StorageData>(std::vector<ResourceData>{{1, -1}}, 1, 2, 9));
    auto top = std::make_shared<DataDictionary>();
    top->Add(10, a);
    WriteFile(GameDataFormat::Serialize(GlobalGameData(now, top)));
    BuildScene();
    std::vector<std::string> order;
    // The hook runs for the two probes of entity 10 that have a record. The child and entity 20
    // are initialised instead and do not reach it.
    Probe::onLoad = [&](Probe& p) {
        order.push_back("owner " + std::to_string(p._uniqueID));
        // The first argument is the field that findings are grouped by, and the second is the
        // text. Two probes report the same field, so probe 0 is quoted and probe 1 is counted.
        ReplacedValues::Report("StorageData.level",
                               "StorageData.level of probe " + std::to_string(p._uniqueID) + " is 1");
    };
    Log::Capture log;
    manager->LoadData();
    // The hook is static and refers to locals of this test, so it must be cleared before they go
    // out of scope or a later test would call it.
    Probe::onLoad = nullptr;
    std::vector<std::string> warnings;
    for (const auto& line : log.lines()) {
        if (line.level != LogLevel::Warning) continue;
        warnings.push_back(line.text);
        EXPECT_EQ(line.channel, LogChannel::Notice) << line.text;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"owner 0", "owner 1"}));
    // The reader's findings come first and the owner's last, in the order in which the fields were
    // first reported.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Saved value out of range: StorageData.resourceCounts[0].countResource is -5, outside 0 to "
                            "2147483647; 0 is used (and in 2 more records)",
                            "Saved value out of range: StorageData.capacity is -3, outside 0 to 2147483647; 0 is used",
                            "Saved value out of range: StorageData.level of probe 0 is 1 (and in 1 more records)"}));
    EXPECT_TRUE(manager->LoadNotice().empty());
    // Outside a load an owner's finding is said at once.
    log.Clear();
    ReplacedValues::Report("StorageData.level", "StorageData.level of probe 5 is 1");
    EXPECT_TRUE(log.Contains("Saved value out of range: StorageData.level of probe 5 is 1"));
}

TEST_F(SavingManagerTest, EmptyChildSlotIsSkipped) {
    BuildScene(true);
    manager->LoadData();
    EXPECT_EQ(journal.size(), 4u);
    ASSERT_TRUE(manager->SaveData());
    auto e = std::dynamic_pointer_cast<DataDictionary>(ReadBack()->data->Get(10));
    ASSERT_TRUE(e);
    // Keys 0, 1 and 2 are stored; the empty slot adds no entry.
    EXPECT_EQ(e->Count(), 3u);
    journal.clear();
    manager->LoadData();
    EXPECT_EQ(journal.size(), 4u);
}

// The ids are broken after a good load, so only the save can trip over them. The lambdas read the
// fixture's pointers when called and so act on the scene built for their own case.
TEST_F(SavingManagerTest, DuplicateIdsAbandonTheSaveAndKeepTheOldFile) {
    BuildScene();
    manager->LoadData();
    ASSERT_TRUE(manager->SaveData());
    const std::string before = ReadBytes(File());

    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    std::vector<Case> cases = {
        {"two savables", [&] { entityA->gameObject().AddComponent<Probe>(1, &journal)->Initialize(); }},
        {"savable and child", [&] { child->_uniqueID = 1; }},
        {"two top-level entities", [&] { entityB->_uniqueID = 10; }},
    };
    for (auto& c : cases) {
        NewScene();
        BuildScene();
        manager->LoadData();
        c.breakIt();
        // Moving the clock gives a new save another date, so a file that was written after all
        // would differ from the old bytes.
        now = now + TimeSpan::FromSeconds(60);
        Log::Capture log;
        EXPECT_FALSE(manager->SaveData()) << c.name;
        EXPECT_EQ(ReadBytes(File()), before) << c.name;
        bool abandoned = false;
        // rfind with position 0 matches only at the start of the line.
        for (const auto& line : log.texts()) abandoned = abandoned || line.rfind("Save abandoned: ", 0) == 0;
        EXPECT_TRUE(abandoned) << c.name;
    }
}

TEST_F(SavingManagerTest, PauseTwiceWritesTwiceAndResumeDoesNot) {
    BuildScene();
    manager->LoadData();
    for (int i = 0; i < 2; ++i) {
        now = now + TimeSpan::FromSeconds(100);
        Application::Pause(true);
        EXPECT_EQ(ReadBack()->lastGameDate, now);
        const DateTime paused = now;
        // Five seconds pass before the resume, so a write on resume would show as a later date
        // than paused.
        now = now + TimeSpan::FromSeconds(5);
        Application::Pause(false);
        EXPECT_EQ(ReadBack()->lastGameDate, paused);
    }
    now = now + TimeSpan::FromSeconds(1);
    // Quitting saves as well, with the time of the quit.
    Application::Quit();
    EXPECT_EQ(ReadBack()->lastGameDate, now);
}

// Before LoadData the probes hold no records, so a save at this point would replace the player's
// file with empty data. The manager must ignore the pause until it has loaded.
TEST_F(SavingManagerTest, NothingIsWrittenBeforeTheLoad) {
    WriteFile("keep me");
    BuildScene();
    Application::Pause(true);
    EXPECT_EQ(ReadBytes(File()), "keep me");
}

TEST_F(SavingManagerTest, SavesEveryThirtySecondsOfPlay) {
    BuildScene();
    FrameDriver driver(*scene);
    manager->LoadData();
    // The test clock does not move here, so the interval is counted in played frame time. Nothing
    // is written at 29 s, and the file is there by 30.5 s.
    driver.RunFor(29.0f);
    EXPECT_FALSE(fs::exists(File()));
    driver.RunFor(1.5f);
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(SavingManagerTest, UnreadableFileIsMovedAsideAndTheGameStartsFresh) {
    // The stream itself is well formed, and the failure comes from its content: entity 10 holds a
    // plain record where a dictionary is needed.
    auto validTree = [&] {
        auto top = std::make_shared<DataDictionary>();
        top->Add(10, std::make_shared<ChunkData>(true));  // an entity must hold a dictionary
        return GameDataFormat::Serialize(GlobalGameData(now, top));
    };
    auto otherRoot = [&] {
        std::string bytes = GameDataFormat::Serialize(GlobalGameData(now, nullptr));
        auto at = bytes.find("GlobalGameData");
        // Both names have 14 characters, so the stored string length stays right and only the
        // class name is wrong.
        bytes.replace(at, 14, "OtherGameDatum");
        return bytes;
    };
    std::string midgame = ReadBytes(fs::path(COINSTACK_FIXTURES_DIR) / "nrbf" / "midgame.dat");
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    std::vector<Case> cases = {
        {"truncated", midgame.substr(0, 1000), "unexpected end of data"},
        {"not a save", "this is not a save file", "not an MS-NRBF stream"},
        {"other root class", otherRoot(), "not a GlobalGameData"},
        {"record where an entity belongs", validTree(), "is not a dictionary"},
    };
    for (auto& c : cases) {
        NewScene();
        // Clears what the case before left behind, so exactly one file moved aside can be
        // expected.
        for (auto& p : fs::directory_iterator(folder)) fs::remove(p.path());
        WriteFile(c.bytes);
        journal.clear();
        BuildScene();
        manager->LoadData();
        // Only "init" entries appear: a load that fails must not leave part of the scene restored.
        EXPECT_EQ(journal, (std::vector<std::string>{"init 0", "init 1", "init 0", "init 0"})) << c.name;
        EXPECT_NE(manager->LoadNotice().find(c.why), std::string::npos) << c.name << ": " << manager->LoadNotice();
        std::vector<fs::path> aside;
        // Only the start of the name is checked because the part after the dash varies.
        for (auto& p : fs::directory_iterator(folder))
            if (p.path().filename().string().rfind("GameData.dat.corrupt-", 0) == 0) aside.push_back(p.path());
        ASSERT_EQ(aside.size(), 1u) << c.name;
        // The bytes are kept unchanged under the new name, so the player's data is not lost.
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes) << c.name;
        EXPECT_FALSE(fs::exists(File())) << c.name;
        // The new game saves normally afterwards.
        EXPECT_TRUE(manager->SaveData()) << c.name;
        // Reading it back shows that the new file has taken the normal name again.
        EXPECT_TRUE(ReadBack()) << c.name;
    }
}

TEST_F(SavingManagerTest, SecondManagerRemovesItself) {
    GameObject* first = scene->CreateGameObject("First");
    auto* m1 = first->AddComponent<SavingManager>();
    scene->RunStart();
    GameObject* second = scene->CreateGameObject("Second");
    second->AddComponent<SavingManager>();
    scene->RunStart();
    // Find is asked only after the flush has taken destroyed objects out of the scene. The whole
    // second object must be gone, not just its manager, while the first stays the instance.
    scene->FlushDestroyed();
    EXPECT_EQ(SavingManager::Instance(), m1);
    EXPECT_EQ(scene->Find("Second"), nullptr);
}

}  // namespace
