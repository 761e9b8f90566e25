/*
 * Runs a purchase through real collision detection: physics finds the player over the pad, the pad
 * waits until the buyer stands still, and the building then takes its price from the wallet. The
 * test only moves the player and advances time; it never calls the trigger methods itself.
 */
#include <gtest/gtest.h>
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "world/BuildingTestKit.h"

namespace {
using namespace world_test;

// The player walks onto a real trigger zone, stands still, pays, and walks off.
TEST(BuyPadWalk, WalkingOntoThePadAndStandingStillBuysTheBuilding) {
    World world;
    PhysicsWorld physics(world.scene);
    // Without this hook frames would pass but no overlap would be detected, so the pad would never
    // react.
    world.driver.AddFixedHook([&](float dt) { physics.Step(dt); });
    Resource dollars{"Dollar", "dollar"};

    TestBuilding* farm = MakeBuilding(world.scene, "Farm", 0, 5, &dollars);
    farm->Initialize();
    farm->Open();
    BuyTrigger* pad = farm->buyTrigger.Get();
    pad->transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto* zone = pad->gameObject().AddComponent<BoxCollider>();
    // Spans -1 to 1 on x. The player is 0.5 wide and so overlaps it from about x = -1.25.
    zone->SetSize({2.0f, 1.0f, 2.0f});
    zone->SetIsTrigger(true);

    PlayerRig player = MakePlayer(world.scene);
    player.object->AddComponent<Rigidbody>()->SetIsKinematic(true);
    player.collider->SetSize({0.5f, 1.0f, 0.5f});
    player.object->transform().SetPosition({-5.0f, 0.0f, 0.0f});
    player.buyer->wallet[&dollars] = 8;
    world.Frames(2);

    // Walk in, still moving for a while over the pad.
    player.buyer->moving = true;
    for (float x = -5.0f; x <= 0.0f; x += 0.25f) {
        player.object->transform().SetPosition({x, 0.0f, 0.0f});
        world.Frames(1);
    }
    // Longer than the pad's 0.4 s wait, so only the moving flag holds the payment back.
    world.Seconds(0.5f);
    EXPECT_TRUE(player.buyer->spendTimes.empty()) << "nothing is paid while the player moves";
    player.buyer->moving = false;
    world.Seconds(1.5f);
    EXPECT_EQ(farm->CurrentLevel(), 1);
    // 8 - 5 = 3: just the price is taken.
    EXPECT_EQ(player.buyer->wallet[&dollars], 3);

    // Walking off leaves nothing running.
    for (float x = 0.0f; x <= 5.0f; x += 0.25f) {
        player.object->transform().SetPosition({x, 0.0f, 0.0f});
        world.Frames(1);
    }
    EXPECT_FALSE(farm->IsPaying());
}

}  // namespace
