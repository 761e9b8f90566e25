/*
 * Checks that a farm's trigger zone passes on a player's coming and going while ignoring other
 * colliders, and that a farm's look changes from idle to working on request.
 */
#include <gtest/gtest.h>
#include "production/FarmTriggerModule.h"
#include "production/FarmVisualModule.h"
#include "world/WorldTestKit.h"

namespace {
using namespace world_test;

TEST(FarmTriggerModule, ReportsThePlayerOnlyComingInAndGoingOut) {
    World world;
    PlayerRig player = MakePlayer(world.scene);
    GameObject* other = world.scene.CreateGameObject("Worker");
    auto* otherCollider = other->AddComponent<BoxCollider>();
    auto* zone = world.scene.CreateGameObject("Zone")->AddComponent<FarmTriggerModule>();
    std::vector<IBuyer*> entered;
    int exits = 0;
    zone->OnEnterPlayer.Subscribe([&](IBuyer* p) { entered.push_back(p); });
    zone->OnExitPlayer.Subscribe([&] { ++exits; });
    // The worker has a collider but no buyer component, so neither event may fire for it.
    zone->OnTriggerEnter(*otherCollider);
    zone->OnTriggerExit(*otherCollider);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(exits, 0);
    zone->OnTriggerEnter(*player.collider);
    zone->OnTriggerExit(*player.collider);
    // The enter event hands over the player's buyer, while the exit event carries nothing and is
    // just counted.
    EXPECT_EQ(entered, (std::vector<IBuyer*>{player.buyer}));
    EXPECT_EQ(exits, 1);
}

TEST(FarmVisualModule, SwapsTheNotBoughtLookForTheWorkingOne) {
    World world;
    FarmVisualModule looks;
    GameObject* off = world.scene.CreateGameObject("Idle");
    GameObject* on = world.scene.CreateGameObject("Working");
    // The working look starts hidden, so the checks below prove that both objects changed state.
    on->SetActive(false);
    looks.inactiveVisual = off;
    looks.activeVisual = on;
    looks.SetActiveVisual();
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(on->activeSelf());
    FarmVisualModule none;
    none.SetActiveVisual();  // both looks are optional
}

}  // namespace
