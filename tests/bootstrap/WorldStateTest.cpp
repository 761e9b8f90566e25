/*
 * Sets up one room with one farm, buys the farm, lets it produce for a moment and checks the JSON
 * that WorldState builds for buildings, rooms and storages. The first two are described from the
 * controller's lists, the storages from the scene itself.
 */
#include <gtest/gtest.h>
#include "bootstrap/GameController.h"
#include "production/ProductionTestKit.h"
#include "world/BuildingTestKit.h"
#include "world/WorldState.h"

namespace {
using namespace world_test;

TEST(WorldState, DescribesBuildingsRoomsAndStorages) {
    World world;
    ResourceTable resources;
    Chunk* room = world.scene.CreateGameObject("Room")->AddComponent<Chunk>();
    FarmRig farm = MakeFarm(world.scene, room, resources.Kind(1), resources.Kind(0), 1.0f, 0.1f, 4);
    farm.farm->_configIndex = -1;
    GameObject* go = world.scene.CreateGameObject("GameController");
    go->SetActive(false);
    auto* game = go->AddComponent<GameController>();
    game->chunks = {room};
    go->SetActive(true);
    world.Frames(1);
    // This world has no saving manager, so storage and producer are initialized by hand before the
    // purchase sets the farm to work.
    farm.storage->Initialize();
    farm.module->Initialize();
    farm.farm->FreeUpgrade();
    // One and a half periods of one second leave a single finished item, which is the one listed
    // below.
    world.Seconds(1.5f);

    const auto buildings = WorldState::Buildings(game->allBuildings);
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(buildings[0]["name"], "Farm");
    EXPECT_EQ(buildings[0]["level"], 1);
    EXPECT_EQ(buildings[0]["open"], true);
    EXPECT_EQ(buildings[0]["bought"], true);
    const auto rooms = WorldState::Rooms(game->chunks);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]["buildings"], nlohmann::json::array({"Farm"}));
    // Buying the farm does not unlock the room, so bought and unlocked are separate facts in the
    // output.
    EXPECT_EQ(rooms[0]["unlocked"], false);
    const auto storages = WorldState::Storages(world.scene);
    ASSERT_EQ(storages.size(), 1u);
    EXPECT_EQ(storages[0]["capacity"], 4);
    EXPECT_EQ(storages[0]["items"], nlohmann::json::array({"Exchange"}));
}

}  // namespace
