// What a farm opens: its upgrade screen with its producer and storage and the money offer, the
// offer's refresh after an upgrade, and the mining boost's offer on its pad.
#include <gtest/gtest.h>
#include "UpgradeScreenKit.h"
#include "platform/ui/Button.h"
#include "production/ProductionTestKit.h"
#include "screens/RewardPanel.h"
#include "services/Umbrella.h"

namespace {
using namespace world_test;
using namespace upgrade_test;

// Members are built in declaration order, so the world and resources exist before the room and
// screen made from them. The three boost pointers stay null until `Farm` fills them.
struct FarmScreens : ::testing::Test {
    World world;
    ResourceTable resources;
    Resource* dollars = resources.Kind(0);
    Resource* bitcoin = resources.Kind(1);
    Chunk* room = world.scene.CreateGameObject("Room")->AddComponent<Chunk>();
    ScreenRig screen = MakeScreen(world.scene, dollars);
    RewardPanel* boostWindow = nullptr;
    Button* boostAccept = nullptr;
    Button* boostDeny = nullptr;

    // Builds a farm that is ready but not yet bought, along with a boost window and its buttons.
    // The window pointers are overwritten by each call, so a test works with one farm.
    FarmRig Farm() {
        FarmRig rig = MakeFarm(world.scene, room, bitcoin, dollars, 10.0f, 0.1f, 10);
        rig.farm->_configIndex = -1;
        // The order given here is the order of the screen's objects, which puts the producer at
        // index 0 and behind button 0.
        rig.farm->UpgradableObjects = {rig.module, rig.storage};
        rig.farm->AnalyticsSettings._analyticsRoomId = "room_1";
        rig.storage->UpgradeSettings.StartPrice = 30;
        GameObject* go = world.scene.CreateGameObject("BoostWindow");
        boostWindow = go->AddComponent<RewardPanel>();
        boostWindow->_reward = go->AddComponent<Reward>();
        boostAccept = world.scene.CreateGameObject("Accept", &go->transform())->AddComponent<Button>();
        boostDeny = world.scene.CreateGameObject("Deny", &go->transform())->AddComponent<Button>();
        // Both buttons are attached before Init hands the window to the farm, and Init comes
        // before the Initialize calls.
        boostWindow->ApplyButton = boostAccept;
        boostWindow->DenyButton = boostDeny;
        rig.farm->Init(screen.screen, room, boostWindow);
        rig.farm->Initialize();
        rig.module->Initialize();
        rig.storage->Initialize();
        return rig;
    }
};

TEST_F(FarmScreens, TheUpgradePadOpensTheFarmScreenWithItsObjectsAndReward) {
    FarmRig rig = Farm();
    rig.farm->FreeUpgrade();
    // 3 × the price of 10 gives 30; the floor is set to 10 so that it doesn't replace that result.
    rig.farm->RewardMultiplier = 3.0f;
    rig.farm->MinRewardSize = 10;
    // Just enough for the producer's first upgrade.
    screen.player->wallet[dollars] = 10;
    // Starts filling the player's head bar; the screen opens when CompleteFill ends it.
    rig.farm->StartShowUpgradeScreen(screen.player);
    EXPECT_FALSE(screen.screen->IsShown()) << "not before the head bar is full";
    screen.player->CompleteFill();
    ASSERT_TRUE(screen.screen->IsShown());
    ASSERT_EQ(screen.screen->Objects().size(), 2u);
    EXPECT_EQ(screen.screen->Objects()[0], rig.module);
    EXPECT_EQ(screen.screen->Objects()[1], rig.storage);
    EXPECT_EQ(screen.money->RewardSize(), 30) << "three times the producer's price of 10";
    EXPECT_EQ(screen.money->RoomId(), "room_1");

    // An upgrade of the producer offers the reward for its new price, with no room id.
    screen.screen->upgradeButtons.at(0)->ButtonClick();
    EXPECT_EQ(rig.module->CurrentLevel(), 1);
    EXPECT_EQ(screen.money->RewardSize(), 3 * rig.module->CurrentPrice());
    EXPECT_EQ(screen.money->RoomId(), "");
    EXPECT_EQ(screen.money->OfferCount(), 2);
    const GenericEvent& e = Umbrella::Analytics().Recent().back().event;
    EXPECT_EQ(e.EventName(), "upgrades");
    EXPECT_EQ(e.IntParams().at(1), 1);
}

TEST_F(FarmScreens, TheBoostPadOffersTheBoostAndTheOfferLeavesWithThePlayer) {
    FarmRig rig = Farm();
    GameObject* pad = world.scene.CreateGameObject("BoostPad");
    // Switched off at first, so that its later activation can be put down to SetReadyBoost. The
    // trigger must be assigned before the farm is bought, as that is when the pad is wired.
    pad->SetActive(false);
    rig.farm->BoostTrigger = pad->AddComponent<BuyTrigger>();
    rig.farm->FreeUpgrade();  // bought: the pad is wired
    rig.farm->BoostDuration = 5.0f;
    rig.farm->SpawnTimeDecrease = 0.5f;
    int ended = 0;
    // The callback reports an offer's end: once the accepted boost has run out, or when the offer
    // is refused.
    rig.farm->SetReadyBoost([&] { ++ended; });
    ASSERT_TRUE(pad->activeSelf());

    rig.farm->BoostTrigger->OnEnterPlayer.Invoke(screen.player);
    EXPECT_TRUE(boostWindow->IsShown());
    // Leaving hides the window but keeps the offer, so the next entry can open it again.
    rig.farm->BoostTrigger->OnExitPlayer.Invoke(screen.player);
    EXPECT_FALSE(boostWindow->IsShown());

    rig.farm->BoostTrigger->OnEnterPlayer.Invoke(screen.player);
    // The reward is granted within the press, so the boost is running without a step of game time.
    boostAccept->Press();
    EXPECT_FALSE(rig.farm->BoostIsAvaible);
    EXPECT_FLOAT_EQ(rig.module->SpawnTimeDecrease(), 0.5f);
    EXPECT_FALSE(boostWindow->IsShown());
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_EQ(AdRequestsSince(0, AdKind::Rewarded).back(), "reward reward_regular");
    world.Seconds(5.1f);
    EXPECT_FLOAT_EQ(rig.module->SpawnTimeDecrease(), 0.0f);
    EXPECT_EQ(ended, 1);

    // Refused: the interstitial, then the offer is gone.
    rig.farm->SetReadyBoost([&] { ++ended; });
    rig.farm->BoostTrigger->OnEnterPlayer.Invoke(screen.player);
    // Taken just before the press, so the comparison covers requests made by the refusal alone.
    const std::int64_t before = Umbrella::Ads().RequestCount();
    boostDeny->Press();
    EXPECT_EQ(AdRequestsSince(before, AdKind::Interstitial),
              std::vector<std::string>{"interstitial rv_miningBoost_lose_it"});
    EXPECT_FALSE(rig.farm->BoostIsAvaible);
    EXPECT_FALSE(boostWindow->IsShown());
    EXPECT_EQ(ended, 2);
    // With no offer the pad shows nothing.
    rig.farm->BoostTrigger->OnEnterPlayer.Invoke(screen.player);
    EXPECT_FALSE(boostWindow->IsShown());
}

}  // namespace
