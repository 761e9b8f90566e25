// The default world started on saves holding values no game writes: what each becomes, what
// the player is told, and that the next save keeps every amount the file held.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <unistd.h>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "content/DefaultWorld.h"
#include "core/CurrencyType.h"
#include "core/ListResources.h"
#include "persistence/GameDataHandler.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "player/PlayerData.h"
#include "production/Farm.h"
#include "production/OfflineResourceGenerator.h"
#include "production/Storage.h"
#include "production/StorageData.h"

namespace {

// The expected warnings print this as 2147483647, so their texts rest on a 32-bit int.
constexpr int kMax = std::numeric_limits<int>::max();
// Where the first farm's records lie: its entity, then its storage's child entity.
const std::vector<int> kFarm{1001, 1};
const std::vector<int> kFarmStorage{1001, 2, 1};
// The player's record, found the same way: At() takes key 1 from the root, then key 1 from the
// dictionary it found there.
const std::vector<int> kPlayer{1, 1};

// Runs the world once on an empty folder and keeps the resulting save in memory as `fresh`. A case
// then bends a copy, writes it to File(), and Start() loads it as a returning player's game would.
struct HostileSave : ::testing::Test {
    // The process id keeps test processes running side by side out of one another's folder. SetUp
    // and TearDown both delete it, so tests in one process can share the name.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("content_hostile_" + std::to_string(::getpid()));
    // The clock stands still, so the date saved at quit equals the date at the next start and no
    // time away can add to the amounts compared.
    DateTime now = DateTime::FromParts(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Local);
    std::unique_ptr<GameScenarioHost> host;
    std::shared_ptr<GlobalGameData> fresh;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameRuntimeOptions o;
        o.dataDir = folder.string();
        o.seed = 1;
        GameRuntime::Configure(o);
        GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
        // The lambda holds `this`, so TearDown has to replace it before the fixture is destroyed.
        DateTime::SetNowProvider([this] { return now; });
        // A first start, saved on quit: the file every case bends.
        Start();
        // Quitting is what writes the file, so the load has to come after it.
        Quit();
        fresh = GameDataHandler::LoadData(File()).data;
        ASSERT_TRUE(fresh);
    }
    // The host goes first, while the clock and the data folder it was started with are still in
    // place; the folder is deleted last.
    void TearDown() override {
        host.reset();
        Application::Reset();
        DateTime::SetNowProvider({});
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    std::string File() const { return (folder / "GameData.dat").string(); }
    // Call Quit() first if a host is running: make_unique builds the new host before the
    // assignment drops the old one, so two would be alive at once.
    void Start() {
        Application::Reset();
        host = std::make_unique<GameScenarioHost>();
        for (int i = 0; i < 6; ++i) host->StepFrame();
    }
    // The host must still be alive during Application::Quit, because the save is written from the
    // running game. Afterwards `host` is null, so anything wanted from the scene has to be read
    // before this call.
    void Quit() {
        Application::Quit();
        host.reset();
    }
    // A copy of the fresh save, so one case's bending does not reach the next.
    std::shared_ptr<GlobalGameData> Copy() const {
        // Going through the serializer gives the copy records of its own; copying the struct would
        // share them through its `data` pointer.
        auto copy = GameDataFormat::Deserialize(GameDataFormat::Serialize(*fresh));
        return copy.data;
    }
    // Follows the keys through nested dictionaries: {1001, 2, 1} takes 1001 from the root, 2 from
    // that record and 1 from the next. The result is null if a record on the way is not a
    // dictionary or the last one is not a T. The pointer is borrowed and lives no longer than the
    // save it came from.
    template <typename T>
    static T* At(const GlobalGameData& root, const std::vector<int>& path) {
        std::shared_ptr<SaveRecord> v = root.data;
        for (int key : path) {
            auto d = std::dynamic_pointer_cast<DataDictionary>(v);
            if (!d) return nullptr;
            v = d->Get(key);
        }
        return dynamic_cast<T*>(v.get());
    }

    PlayerController* Player() { return host->scene().FindObjectOfType<PlayerController>(true); }
    Farm* FirstFarm() {
        GameObject* go = host->scene().Find("Room0/FarmBitcoin");
        return go ? go->GetComponent<Farm>() : nullptr;
    }
    Resource* Kind(CurrencyType t) { return ListResources::Instance()->GetResource(t); }
};

// `bend` changes the save before it is written, and `check` looks at the game started from it. A
// null `warning` means that no out-of-range warning may appear at all.
struct Case {
    const char* name;
    std::function<void(GlobalGameData&)> bend;
    // What the started game shows; checked while it runs.
    std::function<void(HostileSave&)> check;
    const char* warning;  // the start of the one warning about it, or none
};

// Each case runs the full circle: copy, bend, write, start, check, quit, read back. The last part
// compares the new file with the running game, while `check` ties the running game to the bent
// value.
TEST_F(HostileSave, EachValueLoadsAsSomethingTheGameCanHoldAndEveryAmountIsKept) {
    const Case cases[] = {
        {"a negative price on the first farm", [](GlobalGameData& g) { At<ObjectData>(g, kFarm)->price = -5; },
         [](HostileSave& t) {
             // Priced from its level again: the farm can be bought, and is offered.
             EXPECT_EQ(t.FirstFarm()->CurrentLevel(), 0);
             EXPECT_EQ(t.FirstFarm()->CurrentPrice(), 50);
             EXPECT_TRUE(t.FirstFarm()->IsOpen());
         },
         "BuildingData.price is -5, outside 0 to 2147483647; the price of its level is used"},
        {"a wallet of minus a million dollars",
         [](GlobalGameData& g) { At<PlayerData>(g, kPlayer)->resourceCounts[0].countResource = -1000000; },
         [](HostileSave& t) { EXPECT_EQ(t.Player()->GetCount(t.Kind(CurrencyType::Dollar)), 0); },
         "PlayerData.resourceCounts[0].countResource is -1000000, outside 0 to 2147483647; 0 is used"},
        {"a negative level", [](GlobalGameData& g) { At<ObjectData>(g, kFarm)->level = -3; },
         [](HostileSave& t) { EXPECT_EQ(t.FirstFarm()->CurrentLevel(), 0); },
         "BuildingData.level is -3, outside 0 to 2147483647; 0 is used"},
        {"a level no price reaches", [](GlobalGameData& g) { At<ObjectData>(g, kFarm)->level = kMax; },
         [](HostileSave& t) {
             Farm* farm = t.FirstFarm();
             EXPECT_EQ(farm->CurrentLevel(), farm->HighestLevel());
             // Together these bounds show that the price table sets the highest level; without
             // them, a farm that simply took 2147483647 as its highest level would pass the line
             // above.
             EXPECT_GT(farm->HighestLevel(), 1);
             EXPECT_LT(farm->HighestLevel(), 100);
             EXPECT_TRUE(farm->IsActive());
         },
         "BuildingData.level of FarmBitcoin is 2147483647, beyond its highest level"},
        {"a storage holding the most an int can count",
         [](GlobalGameData& g) {
             // Level 1 makes the farm a bought one, as level 0 is a farm still for sale.
             At<ObjectData>(g, kFarm)->level = 1;
             At<StorageData>(g, kFarmStorage)->resourceCounts = {{1, kMax}};
         },
         [](HostileSave& t) {
             Storage* s = t.FirstFarm()->_storage;
             // The count and the held items part ways here: StoredCount reports all 2147483647
             // units, while Resources holds no more entries than the capacity.
             EXPECT_EQ(s->StoredCount(), kMax);
             EXPECT_EQ(static_cast<int>(s->Resources.size()), s->StorageCapacity());
         },
         nullptr},
        {"a wallet of the most an int can count",
         [](GlobalGameData& g) { At<PlayerData>(g, kPlayer)->resourceCounts[0].countResource = kMax; },
         [](HostileSave& t) { EXPECT_EQ(t.Player()->GetCount(t.Kind(CurrencyType::Dollar)), kMax); }, nullptr},
        {"negative collected money", [](GlobalGameData& g) { At<PlayerData>(g, kPlayer)->totalCollectedMoney = -1; },
         [](HostileSave& t) { EXPECT_EQ(t.Player()->TotalCollectedMoneyCount, 0); },
         "PlayerData.totalCollectedMoney is -1, outside 0 to 2147483647; 0 is used"},
        {"an amount of a kind the game does not have",
         [](GlobalGameData& g) {
             // The fresh save lists five kinds at indexes 0 to 4, so this entry is number 5 in the
             // warning, and five kinds remain once it is left out.
             At<PlayerData>(g, kPlayer)->resourceCounts.push_back({99, 5});
         },
         [](HostileSave& t) { EXPECT_EQ(t.Player()->ResourceCounts().size(), 5u); },
         "PlayerData.resourceCounts[5].numberResource is 99, no kind of the resource table; its 5 units are left out"},
        {"a save time past the calendar",
         [](GlobalGameData& g) {
             At<ObjectData>(g, kFarm)->level = 1;
             // One tick past the maximum: 3155378975999999999 + 1 gives the 3155378976000000000
             // named in the warning.
             g.lastGameDate = DateTime(DateTime::MaxTicks + 1, DateTimeKind::Local);
         },
         // Read as the calendar's last day: no time away, so nothing made offline.
         [](HostileSave& t) {
             EXPECT_TRUE(t.FirstFarm()->IsActive());
             EXPECT_EQ(t.FirstFarm()->offlineResourceGenerator->LastGeneratedCount(), 0);
         },
         "GlobalGameData.lastGameDate is 3155378976000000000 ticks, past the last day of the calendar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto save = Copy();
        c.bend(*save);
        // Overwrites what the previous case left at quit, so the cases do not build on one
        // another.
        ASSERT_TRUE(GameDataHandler::SaveData(File(), save.get()));
        std::vector<std::string> warnings;
        {
            // The capture covers the start alone, so lines logged by the check or the quit are not
            // counted. The texts are copied out before it ends.
            Log::Capture log;
            Start();
            // The common lead-in is 26 characters long, the number cut off below, so what remains
            // begins where Case::warning begins. Change both together.
            for (const LogEntry& line : log.lines())
                if (line.level == LogLevel::Warning && line.text.rfind("Saved value out of range: ", 0) == 0)
                    warnings.push_back(line.text.substr(26));
        }
        c.check(*this);
        if (c.warning) {
            // Has to stop the test when the count is wrong, since the next line reads warnings[0].
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
        } else {
            // The message is only evaluated on failure, when the list has a first element.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
        // The save written at quit holds what the game held, to the unit.
        const int dollars = Player()->GetCount(Kind(CurrencyType::Dollar));
        // Read before Quit destroys the host.
        const long long stored = FirstFarm()->_storage->StoredCount();
        Quit();
        auto written = GameDataHandler::LoadData(File()).data;
        ASSERT_TRUE(written);
        EXPECT_EQ(At<PlayerData>(*written, kPlayer)->resourceCounts[0].countResource, dollars);
        // Wider than int, because one entry can already hold 2147483647 and a second would
        // overflow the sum.
        long long savedStored = 0;
        for (const ResourceData& d : At<StorageData>(*written, kFarmStorage)->resourceCounts)
            savedStored += d.countResource;
        EXPECT_EQ(savedStored, stored);
    }
}

}  // namespace
