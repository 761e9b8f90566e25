/*
 * Drives a pool with two waiting bots and checks that letting go of the J key sends them in one
 * after the other, a single time. SetUp wires tray, jump point and bots into the pool before it
 * goes active. The tests then feed key states, run simulated time and read the outcome from
 * trigger counts, positions and the log.
 */
#include <gtest/gtest.h>
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "production/BotOnStorage.h"
#include "production/PlayerStorage.h"
#include "production/ProductionTestKit.h"

namespace {
using namespace world_test;

struct MoneyPool : ::testing::Test {
    World world;
    PlayerStorage* pool = nullptr;
    std::vector<BotOnStorage*> bots;
    GameObject* point = nullptr;

    void SetUp() override {
        // Key state is shared by the whole process, so it is cleared before and after each test.
        Input::Reset();
        Storage* tray = MakeStorage(world.scene, "Pool");
        point = world.scene.CreateGameObject("JumpPoint");
        point->transform().SetPosition({0.0f, 0.0f, 5.0f});
        GameObject* go = world.scene.CreateGameObject("MoneyPool");
        go->SetActive(false);
        pool = go->AddComponent<PlayerStorage>();
        pool->storage = tray;
        pool->nextJumpDelay = 0.5f;
        for (int i = 0; i < 2; ++i) {
            GameObject* b = world.scene.CreateGameObject("Bot" + std::to_string(i));
            auto* bot = b->AddComponent<BotOnStorage>();
            bot->selfAnimator = b->AddComponent<Animator>();
            bot->jumpPoint = &point->transform();
            bot->jumpPower = 2.0f;
            bot->jumpDuration = 0.4f;
            bots.push_back(bot);
            pool->bots.push_back(bot);
        }
        go->SetActive(true);
        world.Frames(1);
    }
    void TearDown() override { Input::Reset(); }

    // A release needs two frames, one with the key down and one with it up; EndFrame closes the
    // input of each before the next state is set.
    void ReleaseJ() {
        Input::SetKey(Key::J, true);
        world.Frames(1);
        Input::EndFrame();
        Input::SetKey(Key::J, false);
        world.Frames(1);
        Input::EndFrame();
    }
};

// The kit builds the tray for 10 items, so the 1000 comes from the pool itself.
TEST_F(MoneyPool, ThePoolHoldsAThousandItems) { EXPECT_EQ(pool->storage->StorageCapacity(), 1000); }

TEST_F(MoneyPool, ReleasingJSendsTheBotsInOneAfterTheOther) {
    Log::Capture log;
    ReleaseJ();
    EXPECT_EQ(bots[0]->selfAnimator->TriggerCount("jump"), 1);
    EXPECT_EQ(bots[1]->selfAnimator->TriggerCount("jump"), 0);
    // Bot 0 lands after 0.4 s and swims; bot 1 starts 0.5 s after bot 0 and is down by about 0.9
    // s.
    world.Seconds(0.5f);
    EXPECT_EQ(bots[0]->selfAnimator->TriggerCount("swim"), 1);
    EXPECT_EQ(bots[1]->selfAnimator->TriggerCount("jump"), 1);
    world.Seconds(0.5f);
    EXPECT_NEAR(bots[1]->transform().position().z, 5.0f, 1e-3);
    EXPECT_TRUE(log.Contains("SetAnimatorTrigger(\"jump\")"));
    EXPECT_TRUE(log.Contains("SetAnimatorTrigger(\"swim\")"));
}

TEST_F(MoneyPool, ASecondReleaseDoesNothing) {
    ReleaseJ();
    // Two seconds outlast both jumps, so the second release meets an idle pool, not a busy one.
    world.Seconds(2.0f);
    ReleaseJ();
    world.Seconds(2.0f);
    for (BotOnStorage* bot : bots) EXPECT_EQ(bot->selfAnimator->TriggerCount("jump"), 1);
    EXPECT_TRUE(pool->IsJumped());
}

}  // namespace
