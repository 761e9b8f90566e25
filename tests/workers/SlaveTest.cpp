/*
 * Checks how workers gain levels and how their house hires, unlocks, restores and configures them.
 * Each test builds its workers and houses with Yard, takes the worker or its house through Init
 * and then, as the case needs, Initialize, an upgrade or a saved record, and reads back level,
 * price, speed, load or visibility. Level 0 means not hired: the first upgrade, paid or free, is
 * the hire, and later ones raise speed and load further. Payments come from a TestBuyer's wallet,
 * so a refused hire shows as an unchanged balance. The settings test also writes to the global
 * game settings and has to clear them again.
 */
#include <gtest/gtest.h>
#include "persistence/DataDictionary.h"
#include "platform/Log.h"
#include "production/StorageData.h"
#include "upgrades/ObjectData.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Chunk.h"
#include "workers/WorkerTestKit.h"
#include "world/WorldTestKit.h"

using worker_test::WorkerSpec;
using worker_test::Yard;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own scene, resource
// table and floor, and no worker carries over from the one before.
struct Levels : ::testing::Test {
    Yard yard;
    void SetUp() override { yard.Floor({16, 16}); }
};

}  // namespace

TEST_F(Levels, SpeedAndLoadGrowByLevelAndTheStatLinesShowThem) {
    Slave* w = yard.MakeWorker("Worker", {0, 0, 0});
    Yard::Hire(w, {}, {});
    struct Row {
        int level;
        float speed;
        int load;
        const char* speedLine;
        const char* loadLine;
    };
    // Speed compounds while load adds: with WorkerSpec's defaults level 2 gives 3.0 * 1.1 * 1.1 =
    // 3.63 and 4 + 2 * 2 = 8. The percentage compares the speed with the starting speed, so 3.993
    // / 3.0 shows as 133%.
    const Row rows[] = {{1, 3.3f, 6, "110%", "6"}, {2, 3.63f, 8, "121%", "8"}, {3, 3.993f, 10, "133%", "10"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        // Hire has already brought the worker to level 1, so the first row upgrades nothing. Each
        // later row goes up by a single level, so the rows must stay in level order without gaps.
        if (w->CurrentLevel() < r.level) w->FreeUpgrade();
        ASSERT_EQ(w->CurrentLevel(), r.level);
        EXPECT_NEAR(w->MoveSpeed(), r.speed, 1e-4f);
        EXPECT_EQ(w->MaxCountResources(), r.load);
        const auto lines = w->GetUpgradeDescription();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].prefix, "速度:");
        EXPECT_EQ(lines[0].currentStat, r.speedLine);
        EXPECT_EQ(lines[0].statStep, "(+10%)");
        EXPECT_EQ(lines[1].prefix, "存储量:");
        EXPECT_EQ(lines[1].currentStat, r.loadLine);
        EXPECT_EQ(lines[1].statStep, "(+2)");
    }
}

TEST_F(Levels, HiringShowsTheWorkerAndAPaidUpgradeSetsItsSpeedLoadAndStack) {
    WorkerSpec spec;
    spec.price = 40;
    Slave* w = yard.MakeWorker("Worker", {0, 0, 0}, spec);
    w->Init({}, {});
    w->Initialize();
    EXPECT_FALSE(w->gameObject().activeSelf()) << "unhired: hidden";
    EXPECT_EQ(w->CurrentPrice(), 40);

    world_test::TestBuyer* payer = yard.scene.CreateGameObject("Payer")->AddComponent<world_test::TestBuyer>();
    payer->wallet[yard.Dollars()] = 100;
    Log::Capture log;
    // This first upgrade is the hire. It takes the spec's price from the wallet, 100 - 40 = 60,
    // and moves the worker from level 0 to 1, which means speed 3.3 and load 6.
    w->Upgrade(*payer);
    EXPECT_EQ(w->CurrentLevel(), 1);
    EXPECT_EQ(payer->GetCount(yard.Dollars()), 60);
    EXPECT_TRUE(w->IsHired());
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("New speed: 3.3"));
    yard.Frames(2);
    NavMeshAgent* agent = w->moveModule.navMeshAgent.Get();
    EXPECT_FLOAT_EQ(agent->speed, 3.3f);
    EXPECT_FLOAT_EQ(w->slaveBehaviorInstruction->_slaveSettings.maxCountResources, 6.0f);
    ASSERT_FALSE(w->stackModule->Columns.empty());
    EXPECT_FLOAT_EQ(w->stackModule->Columns.back()->capacity, 6.0f) << "the stack holds the worker's load";

    payer->wallet[yard.Dollars()] = 1000;
    // No frames run between this upgrade and the checks below, so the new speed and load must
    // reach the agent, the behaviour and the stack within the call itself. The agent pointer taken
    // earlier must also still be the one in use.
    w->Upgrade(*payer);
    EXPECT_EQ(w->CurrentLevel(), 2);
    EXPECT_NEAR(agent->speed, 3.63f, 1e-4f);
    EXPECT_FLOAT_EQ(w->slaveBehaviorInstruction->_slaveSettings.maxCountResources, 8.0f);
    EXPECT_FLOAT_EQ(w->stackModule->Columns.back()->capacity, 8.0f);
}

TEST_F(Levels, AWorkerThatIsNotAvailableCannotBeHired) {
    WorkerSpec spec;
    spec.available = false;
    Slave* w = yard.MakeWorker("Worker", {0, 0, 0}, spec);
    w->Init({}, {});
    w->Initialize();
    world_test::TestBuyer* payer = yard.scene.CreateGameObject("Payer")->AddComponent<world_test::TestBuyer>();
    payer->wallet[yard.Dollars()] = 100;
    EXPECT_FALSE(w->IsAbleToUpgrade());
    // Neither route may get past the availability flag: the paid one has to leave the wallet at
    // 100, and the free one has to leave the level at 0.
    w->Upgrade(*payer);
    w->FreeUpgrade();
    EXPECT_EQ(w->CurrentLevel(), 0);
    EXPECT_EQ(payer->GetCount(yard.Dollars()), 100);
    w->SetActive(true);
    EXPECT_FALSE(w->gameObject().activeSelf()) << "showing an unhired worker does nothing";
}

TEST_F(Levels, BuyingTheHouseHiresItsFirstWorkerAndMoreUnlockAsFarmsOpen) {
    struct Case {
        std::vector<int> counts;
        // Which of the four workers may be hired after 1, 2, 3, 4, 5 farms opened.
        std::vector<std::vector<bool>> available;
    };
    // With {2, 4} the second farm frees worker 1 and the fourth frees worker 2. With {2, 2} the
    // second farm still frees only worker 1, and worker 2 stays locked through all five, so a
    // repeated count does not release two workers together. Worker 3 stays locked in both cases.
    const Case cases[] = {
        {{2, 4},
         {{true, false, false, false},
          {true, true, false, false},
          {true, true, false, false},
          {true, true, true, false},
          {true, true, true, false}}},
        {{2, 2},
         {{true, false, false, false},
          {true, true, false, false},
          {true, true, false, false},
          {true, true, false, false},
          {true, true, false, false}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        std::vector<Slave*> workers;
        for (int i = 0; i < 4; ++i) {
            WorkerSpec spec;
            spec.available = i == 0;
            workers.push_back(yard.MakeWorker("W" + std::to_string(i), {0, 0, 0}, spec));
        }
        SlaveHouse* house = yard.MakeHouse("House", {0, 0, 3}, 10, workers);
        house->FarmsCountsToUnlockSlaves = c.counts;
        house->Init({}, {house}, nullptr, nullptr);
        for (Slave* w : workers) w->Initialize();
        house->Initialize();
        // Buy calls Initialize once more before its free upgrade, so the house is initialized
        // twice here. The repeat must not hire anyone extra: worker 0 ends at level 1 and worker 1
        // at level 0.
        Yard::Buy(house);
        EXPECT_EQ(workers[0]->CurrentLevel(), 1) << "the house's purchase hires the first worker";
        EXPECT_EQ(workers[1]->CurrentLevel(), 0);
        for (std::size_t opened = 0; opened < c.available.size(); ++opened) {
            // The call passes no number, so the house has to keep its own tally of opened farms.
            // Row `opened` holds the flags expected after opened + 1 calls.
            house->OnOpenFarm();
            for (std::size_t i = 0; i < workers.size(); ++i)
                EXPECT_EQ(workers[i]->AvaibleToBuy, c.available[opened][i])
                    << "farms " << opened + 1 << " worker " << i;
        }
        // A later level of the house hires nobody more.
        house->FreeUpgrade();
        EXPECT_EQ(workers[0]->CurrentLevel(), 1);
        // The next case builds its own house and workers at the same spots in the same scene, so
        // this set is switched off first.
        house->gameObject().SetActive(false);
        for (Slave* w : workers) w->gameObject().SetActive(false);
    }
}

TEST_F(Levels, HiringTheNextWorkerIsPaidAndFollowsTheOrder) {
    std::vector<Slave*> workers;
    for (int i = 0; i < 3; ++i) {
        WorkerSpec spec;
        // The prices are 100, 200 and 300. The house's purchase hires worker 0 for free, so the
        // first paid hire is worker 1 at 200, which leaves 1000 - 200 = 800.
        spec.price = 100 + 100 * i;
        spec.available = i < 2;
        workers.push_back(yard.MakeWorker("W" + std::to_string(i), {0, 0, 0}, spec));
    }
    SlaveHouse* house = yard.MakeHouse("House", {0, 0, 3}, 10, workers);
    house->Init({}, {house}, nullptr, nullptr);
    for (Slave* w : workers) w->Initialize();
    world_test::TestBuyer* payer = yard.scene.CreateGameObject("Payer")->AddComponent<world_test::TestBuyer>();
    payer->wallet[yard.Dollars()] = 1000;
    EXPECT_FALSE(house->HireNext(*payer)) << "not bought yet";
    Yard::Buy(house);
    EXPECT_EQ(house->NextToHire(), workers[1]);
    EXPECT_TRUE(house->HireNext(*payer));
    EXPECT_EQ(workers[1]->CurrentLevel(), 1);
    EXPECT_EQ(payer->GetCount(yard.Dollars()), 800);
    EXPECT_EQ(house->NextToHire(), nullptr) << "the third is not available";
    EXPECT_FALSE(house->HireNext(*payer));
    EXPECT_EQ(payer->GetCount(yard.Dollars()), 800);
}

TEST_F(Levels, RestoringAHouseKeepsItsFirstWorkersOwnLevel) {
    std::vector<Slave*> workers = {yard.MakeWorker("W0", {0, 0, 0}), yard.MakeWorker("W1", {1, 0, 0})};
    SlaveHouse* house = yard.MakeHouse("House", {0, 0, 3}, 10, workers);
    house->Init({}, {house}, nullptr, nullptr);
    // The house's record comes first, then its workers' (their own dictionaries).
    Log::Capture log;
    // Neither the house nor the workers get Initialize in this test: the records alone must bring
    // them to their levels. Restoring the house at level 1 triggers the same free hire as buying
    // it, so a worker's record, arriving later, has to overwrite that level instead of adding to
    // it.
    house->SetData(std::make_shared<BuildingData>(1, 0));
    EXPECT_EQ(workers[0]->CurrentLevel(), 1) << "the house's free hire, for now";
    workers[0]->SetData(std::make_shared<SlaveData>(3, 77));
    workers[1]->SetData(std::make_shared<SlaveData>(0, 250));
    EXPECT_EQ(workers[0]->CurrentLevel(), 3);
    EXPECT_EQ(workers[0]->CurrentPrice(), 77);
    EXPECT_EQ(workers[1]->CurrentLevel(), 0);
    EXPECT_TRUE(workers[0]->IsHired());
    EXPECT_FALSE(workers[1]->gameObject().activeSelf());
    yard.Frames(2);
    EXPECT_NEAR(workers[0]->moveModule.navMeshAgent->speed, 3.993f, 1e-3f);
    EXPECT_FLOAT_EQ(workers[0]->slaveBehaviorInstruction->_slaveSettings.maxCountResources, 10.0f);

    // Its own record saying "not hired" replaces the house's hire as well.
    Slave* unhired = yard.MakeWorker("Unhired", {0, 0, 0});
    SlaveHouse* third = yard.MakeHouse("ThirdHouse", {-4, 0, 3}, 10, {unhired});
    third->Init({}, {third}, nullptr, nullptr);
    third->SetData(std::make_shared<BuildingData>(1, 0));
    ASSERT_TRUE(unhired->IsHired());
    unhired->SetData(std::make_shared<SlaveData>(0, 150));
    EXPECT_EQ(unhired->CurrentLevel(), 0);
    EXPECT_FALSE(unhired->IsHired());
    EXPECT_FALSE(unhired->gameObject().activeSelf());

    // A save written before workers had records: the free hire stands.
    Slave* late = yard.MakeWorker("Late", {0, 0, 0});
    SlaveHouse* old = yard.MakeHouse("OldHouse", {4, 0, 3}, 10, {late});
    old->Init({}, {old}, nullptr, nullptr);
    old->SetData(std::make_shared<BuildingData>(1, 0));
    // Null stands for a missing record and must leave the level alone, unlike a record with level
    // 0, which undoes the hire.
    late->SetData(nullptr);
    EXPECT_EQ(late->CurrentLevel(), 1);
    EXPECT_TRUE(late->IsHired());
}

TEST_F(Levels, SettingsReachTheWorkersOnlyWhenTheirCountMatches) {
    // The room's settings price two workers; a house of three keeps its own numbers.
    auto& rooms = ProjectServerInterface::GetGameSettings()->gameplaySettings.upgrades.room;
    rooms.assign(1, {});
    auto& st = rooms[0].storage;
    st.purchaseStoragePrice = 400;
    st.startInventory = 30;
    st.defaultInventoryUpgrade = 10;
    st.npcStartSpeed = 2.5f;
    st.defaultNpcSpeedUpgrade = 0.2f;
    st.startNpcInventory = 3;
    st.defaultNpcInventoryUpgrade = 1;
    // The number of price entries is what the house compares with its own worker count. Each entry
    // prices the worker at the same position, while the speed and inventory values above are
    // shared by them.
    st.priceNpcUpgrade.resize(2);
    st.priceNpcUpgrade[0].startUpgradePrice = 150;
    st.priceNpcUpgrade[1].startUpgradePrice = 250;
    // The settings are global and outlive the test, so the destructor empties the room list on
    // every way out of the function, including an early return.
    struct Cleanup {
        ~Cleanup() { ProjectServerInterface::GetGameSettings()->gameplaySettings.upgrades.room.clear(); }
    } cleanup;

    GameObject* roomGo = yard.scene.CreateGameObject("Room");
    auto* room = roomGo->AddComponent<Chunk>();
    room->_configIndex = 0;
    std::vector<Slave*> three;
    for (int i = 0; i < 3; ++i) three.push_back(yard.MakeWorker("W" + std::to_string(i), {0, 0, 0}));
    SlaveHouse* house = yard.MakeHouse("House", {0, 0, 3}, 10, three);
    house->Init({}, {house}, nullptr, room);
    {
        Log::Capture log;
        house->Initialize();
        EXPECT_TRUE(log.Contains("Game settings npc's count of room 0 don't match with ingame npc's count"));
    }
    // A count mismatch drops only the workers' part of the settings. The house still takes its
    // price, and its storage goes from the 10 given to MakeHouse to 30.
    EXPECT_EQ(house->CurrentPrice(), 400) << "the house's own price still applies";
    EXPECT_FLOAT_EQ(three[0]->UpgradeSettings.StartSpeed, 3.0f) << "scene numbers kept";
    EXPECT_EQ(house->SlaveStorage()->UpgradeSettings.StartCapacity, 30) << "the storage is configured all the same";

    std::vector<Slave*> two = {yard.MakeWorker("A", {0, 0, 0}), yard.MakeWorker("B", {0, 0, 0})};
    SlaveHouse* fitting = yard.MakeHouse("Fitting", {4, 0, 3}, 10, two);
    fitting->Init({}, {fitting}, nullptr, room);
    {
        Log::Capture log;
        // The house goes first because its Initialize hands the room's numbers to the workers. At
        // level 0 a worker then shows the plain starting values, 2.5 and 3, with no step applied.
        fitting->Initialize();
        EXPECT_FALSE(log.Contains("don't match"));
    }
    const int prices[] = {150, 250};
    for (std::size_t i = 0; i < two.size(); ++i) {
        two[i]->Initialize();
        EXPECT_FLOAT_EQ(two[i]->MoveSpeed(), 2.5f);
        EXPECT_EQ(two[i]->MaxCountResources(), 3);
        EXPECT_EQ(two[i]->CurrentPrice(), prices[i]);
    }

    // A room index beyond the settings configures nothing.
    room->_configIndex = 5;
    std::vector<Slave*> far = {yard.MakeWorker("C", {0, 0, 0}), yard.MakeWorker("D", {0, 0, 0})};
    SlaveHouse* elsewhere = yard.MakeHouse("Elsewhere", {-4, 0, 3}, 10, far);
    elsewhere->UpgradeSettings.StartPrice = 99;
    elsewhere->Init({}, {elsewhere}, nullptr, room);
    elsewhere->Initialize();
    EXPECT_EQ(elsewhere->CurrentPrice(), 99);
    EXPECT_FLOAT_EQ(far[0]->UpgradeSettings.StartSpeed, 3.0f);
}
