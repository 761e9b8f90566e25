/*
 * Checks a pad's waiting rule by calling its trigger methods directly and recording its two
 * events. An entry is reported only after a tagged player has stood still for 0.4 s, and leaving
 * earlier cancels it.
 */
#include <gtest/gtest.h>
#include "world/BuyTrigger.h"
#include "world/WorldTestKit.h"

namespace {
using namespace world_test;

struct PadFixture : ::testing::Test {
    World world;
    PlayerRig player = MakePlayer(world.scene);
    BuyTrigger* pad = nullptr;
    // Holds the time of each reported entry, so its size also shows whether one was reported
    // twice.
    std::vector<float> enters;
    int exits = 0;

    void SetUp() override {
        GameObject* go = world.scene.CreateGameObject("Pad");
        pad = go->AddComponent<BuyTrigger>();
        pad->OnEnterPlayer.Subscribe([this](IBuyer*) { enters.push_back(Time::time()); });
        pad->OnExitPlayer.Subscribe([this](IBuyer*) { ++exits; });
        world.Frames(1);
    }
};

TEST_F(PadFixture, StandingStillReportsThePlayerAfterTheDelay) {
    const float start = Time::time();
    pad->OnTriggerEnter(*player.collider);
    // The checks at 0.3 s and 0.5 s bracket the 0.4 s delay.
    world.Seconds(0.3f);
    EXPECT_TRUE(enters.empty());
    world.Seconds(0.2f);
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_NEAR(enters[0] - start, 0.4f, kFrame + 1e-4);
}

TEST_F(PadFixture, TheDelayStartsOnlyOnceThePlayerStops) {
    player.buyer->moving = true;
    pad->OnTriggerEnter(*player.collider);
    world.Seconds(1.0f);
    EXPECT_TRUE(enters.empty());
    player.buyer->moving = false;
    const float stopped = Time::time();
    world.Seconds(0.6f);
    ASSERT_EQ(enters.size(), 1u);
    // Allows one frame more than the standing case, since the stop has to be noticed before the
    // wait begins.
    EXPECT_NEAR(enters[0] - stopped, 0.4f, 2 * kFrame + 1e-4);
}

TEST_F(PadFixture, LeavingWhileWaitingReportsTheExitAndNoEntry) {
    pad->OnTriggerEnter(*player.collider);
    world.Seconds(0.2f);
    pad->OnTriggerExit(*player.collider);
    world.Seconds(1.0f);
    EXPECT_TRUE(enters.empty());
    // The exit is reported even though no entry was.
    EXPECT_EQ(exits, 1);
}

TEST_F(PadFixture, CollidersNotTaggedPlayerAreIgnored) {
    // The same collider would count with its usual tag, so the tag alone decides here.
    player.object->tag = "Untagged";
    pad->OnTriggerEnter(*player.collider);
    world.Seconds(1.0f);
    pad->OnTriggerExit(*player.collider);
    EXPECT_TRUE(enters.empty());
    EXPECT_EQ(exits, 0);
}

}  // namespace
