/*
 * Checks how a room gathers its buildings, relays their purchases, unlocks through its doors and
 * restores its record. Tests fill the room's group lists first and then call InitBuildings, which
 * builds the sorted list and connects the purchase events. Levels are raised with FreeUpgrade or
 * loaded with SetData, so no payment has to run.
 */
#include <gtest/gtest.h>
#include "production/ProductionTestKit.h"
#include "world/BuildingTestKit.h"

namespace {
using namespace world_test;

struct ChunkFixture : ::testing::Test {
    World world;
    ResourceTable resources;
    Resource* dollars = resources.Kind(0);
    Resource* bitcoin = resources.Kind(1);
    Chunk* room = nullptr;
    void SetUp() override { room = world.scene.CreateGameObject("Room")->AddComponent<Chunk>(); }
};

TEST_F(ChunkFixture, BuildingsAreSortedByPriorityKeepingGroupOrder) {
    FarmRig farm1 = MakeFarm(world.scene, room, bitcoin, dollars, 10, 0.1f, 10);
    FarmRig farm2 = MakeFarm(world.scene, room, bitcoin, dollars, 10, 0.1f, 10);
    // Priorities are set before InitBuildings because the sort happens there. The bank with
    // priority 0 moves ahead of the farms, and the two farms with equal priority keep the order in
    // which they were added.
    farm1.farm->priority = 1;
    farm2.farm->priority = 1;
    TestBuilding* bank = MakeBuilding(world.scene, "Bank", 0, 0, dollars, false);
    room->banks.push_back(bank);
    room->InitBuildings();
    EXPECT_EQ(room->AllBuildings(), (std::vector<Building*>{bank, farm1.farm, farm2.farm}));
}

TEST_F(ChunkFixture, ARoomWithoutAnUpgradeStationCollectsEveryGroup) {
    FarmRig farm = MakeFarm(world.scene, room, bitcoin, dollars, 10, 0.1f, 10);
    auto* bank = MakeBuilding(world.scene, "Bank", 0, 0, dollars, false);
    auto* house = MakeBuilding(world.scene, "House", 0, 0, dollars, false);
    auto* door = MakeBuilding(world.scene, "Door", 0, 0, dollars, false);
    room->banks = {bank};
    room->slaveHouses = {house};
    room->doors = {door};
    room->InitBuildings();
    // The bank, house and door share priority 0, so their order comes from the groups: farms,
    // banks, slaveHouses, doors.
    EXPECT_EQ(room->AllBuildings(), (std::vector<Building*>{farm.farm, bank, house, door}));
}

TEST_F(ChunkFixture, EveryPurchaseUpgradeAndLoadIsRelayedAsARoomPurchase) {
    auto* a = MakeBuilding(world.scene, "A", 0, 0, dollars, false);
    auto* b = MakeBuilding(world.scene, "B", 0, 0, dollars, false);
    room->banks = {a, b};
    room->InitBuildings();
    int relayed = 0;
    room->OnBuyBuilding.Subscribe([&] { ++relayed; });
    // Starting at level 0 is not a purchase and must not be relayed.
    a->Initialize();
    EXPECT_EQ(relayed, 0);
    a->FreeUpgrade();                                  // bought
    a->FreeUpgrade();                                  // upgraded
    b->SetData(std::make_shared<BuildingData>(3, 0));  // loaded as bought
    // One each for the purchase, the upgrade and the load. Loading level 3 counts once, not three
    // times.
    EXPECT_EQ(relayed, 3);
}

TEST_F(ChunkFixture, DoorsUnlockTheRoomAndASecondDoorKeepsItUnlocked) {
    auto* door1 = MakeBuilding(world.scene, "Door1", 0, 0, dollars, false);
    auto* door2 = MakeBuilding(world.scene, "Door2", 0, 0, dollars, false);
    room->doors = {door1, door2};
    room->InitBuildings();
    // The last argument is the room's number, read back through Number below.
    room->Init(nullptr, nullptr, 1);
    room->Initialize();
    int relayed = 0;
    room->OnBuyBuilding.Subscribe([&] { ++relayed; });
    EXPECT_FALSE(room->IsActive());
    door1->FreeUpgrade();
    EXPECT_TRUE(room->IsActive());
    door2->FreeUpgrade();
    EXPECT_TRUE(room->IsActive());
    // The second door is still relayed as a purchase although the room was already unlocked.
    EXPECT_EQ(relayed, 2);
    EXPECT_EQ(room->Number(), 1);
    auto record = std::dynamic_pointer_cast<ChunkData>(room->GetData());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isActive);
}

TEST_F(ChunkFixture, OpenedFarmsAreTheBoughtOnes) {
    FarmRig f1 = MakeFarm(world.scene, room, bitcoin, dollars, 10, 0.1f, 10);
    FarmRig f2 = MakeFarm(world.scene, room, bitcoin, dollars, 10, 0.1f, 10);
    room->InitBuildings();
    room->Init(nullptr, nullptr, 0);
    f1.farm->Initialize();
    f2.farm->Initialize();
    EXPECT_EQ(room->GetOpenedFarm(), nullptr);
    EXPECT_TRUE(room->GetOpenedFarms().empty());
    f2.farm->FreeUpgrade();
    EXPECT_EQ(room->GetOpenedFarms(), (std::vector<Farm*>{f2.farm}));
    // Repeated calls must keep giving the one bought farm and never the unbought one.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(room->GetOpenedFarm(), f2.farm);
    EXPECT_EQ(room->GetResourceExchangeRate(bitcoin), 0) << "no bank in the room";
}

TEST_F(ChunkFixture, TheRecordIsRestoredOrStartedFresh) {
    room->SetData(std::make_shared<ChunkData>(true));
    EXPECT_TRUE(room->IsActive());
    // A null record resets the room, clearing the active state loaded just above.
    room->SetData(nullptr);
    EXPECT_FALSE(room->IsActive());
    // A record of another class under the room's id starts the room fresh.
    room->SetData(std::make_shared<BuildingData>(1, 1));
    EXPECT_FALSE(room->IsActive());
    // The room answers with its own record type again, so the foreign record is not what would be
    // saved next.
    EXPECT_TRUE(std::dynamic_pointer_cast<ChunkData>(room->GetData()));
}

TEST_F(ChunkFixture, TheLookCameraIsOnOnlyWhileTheLooksAreUpgraded) {
    GameObject* cam = world.scene.CreateGameObject("LookCamera");
    // Switched off first, so that StartUpgrade is what turns it on.
    cam->SetActive(false);
    room->visualModule.virtualCamera = cam;
    room->StartUpgrade();
    EXPECT_TRUE(cam->activeSelf());
    room->StopUpgrade();
    EXPECT_FALSE(cam->activeSelf());
}

}  // namespace
