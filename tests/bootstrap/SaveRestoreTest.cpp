/*
 * Saves a small world, builds a new one over the same data folder and checks that levels, open
 * buildings and stored items come back, with the production of the time away added. Each
 * SmallWorld is a complete start: it creates the objects, gives them their save ids, starts the
 * controller and runs the frame in which the save is loaded. The fixture supplies the folder and a
 * clock that moves only when a test moves it. A second test starts with an empty folder.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>
#include "bootstrap/GameController.h"
#include "persistence/SavableEntity.h"
#include "persistence/SavingManager.h"
#include "platform/DataFolder.h"
#include "production/ProductionTestKit.h"
#include "world/BuildingTestKit.h"

namespace {
using namespace world_test;

// One small world: a room with a farm (storage, producer, offline producer) and a door, and
// the save tree over them: room, farm with its three parts as children, door.
struct SmallWorld {
    World world;
    Chunk* room = nullptr;
    FarmRig farm{};
    TestBuilding* door = nullptr;
    SavingManager* saving = nullptr;
    GameController* game = nullptr;

    // When the constructor returns, the first frame has run and the save, if there is one, has
    // been applied. The resource table comes from outside so that two worlds in one test share the
    // same resource kinds.
    SmallWorld(ResourceTable& resources) {
        Resource* dollars = resources.Kind(0);
        Resource* bitcoin = resources.Kind(1);
        GameObject* saveGo = world.scene.CreateGameObject("SavingManager");
        saving = saveGo->AddComponent<SavingManager>();
        saving->AutosaveInterval = 0.0f;

        GameObject* roomGo = world.scene.CreateGameObject("Room");
        room = roomGo->AddComponent<Chunk>();
        room->_uniqueID = 1;
        farm = MakeFarm(world.scene, room, bitcoin, dollars, 1.0f, 0.1f, 10);
        farm.farm->_configIndex = -1;
        farm.farm->priority = 0;
        AddOffline(world.scene, farm, bitcoin, 10.0f);
        door = MakeBuilding(world.scene, "Door", 1, 0, dollars, false);
        room->doors.push_back(door);

        // These ids and the entity ids below are constants, so a second SmallWorld looks for the
        // same records that the first one wrote. Changing one between two starts would cut that
        // object off from its saved state.
        farm.farm->SetUniqueID(1);
        farm.storage->SetUniqueID(1);
        farm.module->SetUniqueID(1);
        farm.farm->offlineResourceGenerator->SetUniqueID(1);
        door->SetUniqueID(1);
        auto entity = [](Component* c, int id) {
            auto* e = c->gameObject().AddComponent<SavableEntity>();
            e->_uniqueID = id;
            return e;
        };
        SavableEntity* roomEntity = entity(room, 10);
        SavableEntity* farmEntity = entity(farm.farm, 20);
        // Storage, producer and offline producer are saved as children of the farm. Their ids 2, 3
        // and 4 need to be distinct from each other.
        farmEntity->ChildEntities = {entity(farm.storage, 2), entity(farm.module, 3),
                                     entity(farm.farm->offlineResourceGenerator, 4)};
        SavableEntity* doorEntity = entity(door, 30);
        saving->SavableEntities = {roomEntity, farmEntity, doorEntity};

        GameObject* gameGo = world.scene.CreateGameObject("GameController");
        gameGo->SetActive(false);
        game = gameGo->AddComponent<GameController>();
        game->chunks = {room};
        // Activation comes last, after the save tree is complete, because it begins the start-up
        // that loads into that tree.
        gameGo->SetActive(true);
        world.Frames(1);
    }
};

struct SaveRestore : ::testing::Test {
    ResourceTable resources;
    // The process id in the name keeps test processes that run side by side out of each other's
    // saves.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("world_save_" + std::to_string(::getpid()));
    DateTime now = DateTime::FromParts(2026, 3, 4, 12, 0, 0, 0, DateTimeKind::Local);

    void SetUp() override {
        // Cleared here as well as in TearDown, since a run that was broken off may have left a
        // folder with the same name.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetOverride(folder);
        // The provider reads the member at each call, so assigning to now moves the clock at once.
        // It holds this and therefore has to be removed before the fixture is destroyed.
        DateTime::SetNowProvider([this] { return now; });
    }
    void TearDown() override {
        DateTime::SetNowProvider({});
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
};

TEST_F(SaveRestore, ProgressComesBackWithOfflineProduction) {
    {
        // The inner scope ends the first world before the second is built, as quitting and
        // starting again would.
        SmallWorld first(resources);
        EXPECT_TRUE(first.saving->IsLoaded());
        EXPECT_TRUE(first.farm.farm->IsOpen());
        EXPECT_FALSE(first.door->IsOpen());
        first.farm.farm->FreeUpgrade();
        EXPECT_TRUE(first.door->IsOpen()) << "buying the first tier opens the next";
        first.world.Seconds(3.5f);
        // After 3.5 s three items are complete and the fourth is half made; the half is not
        // counted.
        ASSERT_EQ(first.farm.storage->Resources.size(), 3u);
        first.door->FreeUpgrade();
        EXPECT_TRUE(first.room->IsActive());
        ASSERT_TRUE(first.saving->SaveData());
    }
    // Back 100 s later: ten offline periods, of which seven fit beside the three kept items.
    now = now + TimeSpan::FromSeconds(100);
    SmallWorld second(resources);
    EXPECT_EQ(second.farm.farm->CurrentLevel(), 1);
    EXPECT_TRUE(second.farm.farm->IsActive());
    EXPECT_TRUE(second.door->IsActive());
    EXPECT_TRUE(second.room->IsActive());
    EXPECT_TRUE(second.farm.farm->IsOpen() && second.door->IsOpen());
    EXPECT_EQ(second.farm.storage->Resources.size(), 10u);
    EXPECT_EQ(second.farm.farm->offlineResourceGenerator->LastGeneratedCount(), 7);
    // The producer must be running again after the load, not just have its stock restored.
    EXPECT_TRUE(second.farm.module->IsGenerating());
}

TEST_F(SaveRestore, AFirstStartOpensOnlyTheFirstTierAndProducesNothing) {
    SmallWorld fresh(resources);
    EXPECT_TRUE(fresh.farm.farm->IsOpen());
    EXPECT_FALSE(fresh.farm.farm->IsActive());
    EXPECT_FALSE(fresh.door->IsOpen());
    EXPECT_FALSE(fresh.room->IsActive());
    // The farm is open but not bought, so time passing must leave the storage empty.
    fresh.world.Seconds(3.0f);
    EXPECT_TRUE(fresh.farm.storage->Resources.empty());
    EXPECT_EQ(fresh.farm.storage->StorageCapacity(), 10);
}

}  // namespace
