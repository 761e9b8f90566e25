/*
 * Builds a room with two buildings in successive tiers, a player with an arrow, a canvas and a
 * GameController that ties them together. It then checks that the start-up gives the player the
 * room list and that a building which asks for the arrow becomes its target on opening. The
 * controller's references must be set before its object is activated.
 */
#include <gtest/gtest.h>
#include "bootstrap/GameController.h"
#include "player/PlayerArrow.h"
#include "player/PlayerController.h"
#include "production/ProductionTestKit.h"
#include "screens/CanvasController.h"
#include "world/BuildingTestKit.h"

namespace {
using namespace world_test;

// The start-up hands the player to the rooms: the arrow follows buildings that ask for it.
TEST(PlayerWiring, BuildingsThatAskForTheArrowGetItWhenTheyOpen) {
    World world;
    ResourceTable resources;
    Chunk* room = world.scene.CreateGameObject("Room")->AddComponent<Chunk>();
    TestBuilding* first = MakeBuilding(world.scene, "First", 0, 0, resources.Kind(0), false);
    TestBuilding* second = MakeBuilding(world.scene, "Second", 1, 0, resources.Kind(0), false);
    second->isActivatePlayerArrow = true;
    room->doors = {first, second};

    GameObject* playerGo = world.scene.CreateGameObject("Player");
    // Kept inactive until the arrow is attached, so that the player does not wake up without it;
    // the controller below is built in the same way.
    playerGo->SetActive(false);
    auto* player = playerGo->AddComponent<PlayerController>();
    GameObject* arrowGo = world.scene.CreateGameObject("Arrow", &playerGo->transform());
    auto* arrow = arrowGo->AddComponent<PlayerArrow>();
    player->playerArrow = arrow;
    playerGo->SetActive(true);

    GameObject* canvasGo = world.scene.CreateGameObject("Canvas");
    auto* canvas = canvasGo->AddComponent<CanvasController>();

    GameObject* go = world.scene.CreateGameObject("GameController");
    go->SetActive(false);
    auto* game = go->AddComponent<GameController>();
    game->chunks = {room};
    game->playerController = player;
    game->canvasController = canvas;
    go->SetActive(true);
    world.Frames(1);

    EXPECT_EQ(player->Chunks, (std::vector<Chunk*>{room}));
    // Second asks for the arrow but is still closed, and First is open but does not ask, so there
    // is no target yet.
    EXPECT_EQ(arrow->TargetCount(), 0);
    first->FreeUpgrade();  // the next tier opens: its building asks for the arrow
    EXPECT_TRUE(second->IsOpen());
    EXPECT_EQ(arrow->TargetCount(), 1);
}

}  // namespace
