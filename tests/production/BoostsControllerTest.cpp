/*
 * Runs a BoostsController on simulated time and checks which farm is offered a mining boost, and
 * when. `Room` builds farms and records them in `rooms`; a test hands that list to
 * StartActivatingBoost and advances the world past the cooldown. Results are read from the farms'
 * BoostIsAvaible flags and from NextOfferAt, an absolute game time that is negative while no offer
 * is scheduled. The end of one offer, used or denied, is what schedules the next.
 */
#include <gtest/gtest.h>
#include <set>
#include "platform/Random.h"
#include "production/BoostsController.h"
#include "screens/PanelBase.h"
#include "production/ProductionTestKit.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"

namespace {
using namespace world_test;

struct BoostsFixture : ::testing::Test {
    World world;
    ResourceTable resources;
    std::vector<Chunk*> rooms;
    BoostsController* controller = nullptr;

    void SetUp() override {
        Random::InitState(3);
        auto& boost = ProjectServerInterface::GetGameSettings()->gameplaySettings.rewardVideos.miningBoost;
        // Milliseconds: 100000 is the 100 s wait that the tests step over, and the 30000 below is
        // a 30 s boost.
        boost.cooldown = 100000;
        boost.boostMining = 30000;
        // A percentage: 50 reaches the farm as a share of 0.5, so a 2 s period becomes 2 × (1 −
        // 0.5) = 1 s.
        boost.boostMiningSpeed = 50;
        controller = world.scene.CreateGameObject("Boosts")->AddComponent<BoostsController>();
        controller->Init();
    }
    // A room of `farms` farms, the first `bought` of them bought.
    Chunk* Room(int farms, int bought) {
        Chunk* room = world.scene.CreateGameObject("Room" + std::to_string(rooms.size()))->AddComponent<Chunk>();
        for (int i = 0; i < farms; ++i) {
            FarmRig rig = MakeFarm(world.scene, room, resources.Kind(1), resources.Kind(0), 2.0f, 0.1f, 10);
            rig.farm->_configIndex = -1;
        }
        // The room is set up before its farms, and each farm before its producers and storage. The
        // free purchase comes last, when the producer it starts already has its record.
        room->InitBuildings();
        room->Init(nullptr, nullptr, static_cast<int>(rooms.size()));
        for (int i = 0; i < farms; ++i) {
            Farm* f = room->farms[static_cast<std::size_t>(i)];
            f->Initialize();
            for (GenerateResourceModule* m : f->generateResourceModules) m->Initialize();
            f->_storage->Initialize();
            if (i < bought) f->FreeUpgrade();
        }
        // Added last, so rooms.size() above is this room's own index, 0 for the first one.
        rooms.push_back(room);
        return room;
    }
    int Offers() const {
        int n = 0;
        for (Chunk* room : rooms)
            for (Farm* f : room->farms) n += f->BoostIsAvaible ? 1 : 0;
        return n;
    }
};

TEST_F(BoostsFixture, OnlyABoughtFarmOfTheFirstRoomThatHasOneIsOffered) {
    Room(2, 0);
    Chunk* second = Room(3, 2);
    std::set<Farm*> chosen;
    // Ten fair picks between two farms would all agree with a chance of 2 / 2^10, about 0.2%; the
    // fixed seed keeps the outcome repeatable.
    for (int round = 0; round < 10; ++round) {
        controller->StartActivatingBoost(rooms);
        // 99.9 s and then 0.2 s straddle the 100 s cooldown, so an early offer fails as surely as
        // a late one.
        world.Seconds(99.9f);
        EXPECT_EQ(Offers(), 0);
        world.Seconds(0.2f);
        ASSERT_EQ(Offers(), 1);
        Farm* farm = controller->openedFarm.Get();
        ASSERT_NE(farm, nullptr);
        EXPECT_TRUE(farm == second->farms[0] || farm == second->farms[1]) << "a bought farm of the second room";
        chosen.insert(farm);
        farm->DenyBoost();
    }
    EXPECT_EQ(chosen.size(), 2u) << "uniformly among the bought ones";
}

TEST_F(BoostsFixture, WithNoFarmBoughtItRetriesEveryCooldownUntilOneIs) {
    Chunk* room = Room(2, 0);
    controller->StartActivatingBoost(rooms);
    world.Seconds(100.1f);
    EXPECT_EQ(Offers(), 0);
    EXPECT_NEAR(controller->NextOfferAt(), 200.0f, 0.1f);
    world.Seconds(100.0f);
    EXPECT_NEAR(controller->NextOfferAt(), 300.0f, 0.1f);
    // Bought at about 200.1 s, between two attempts, so it is the retry due at 300 s that finds
    // it.
    room->farms[1]->FreeUpgrade();
    world.Seconds(100.0f);
    EXPECT_TRUE(room->farms[1]->BoostIsAvaible);
    EXPECT_LT(controller->NextOfferAt(), 0.0f) << "the next waits for this offer's end";
}

TEST_F(BoostsFixture, TheNextOfferFollowsTheEndOfOneUsedOrRefused) {
    Chunk* room = Room(1, 1);
    Farm* farm = room->farms[0];
    controller->StartActivatingBoost(rooms);
    world.Seconds(100.1f);
    ASSERT_TRUE(farm->BoostIsAvaible);
    farm->ActivateBoost(farm->BoostDuration, farm->SpawnTimeDecrease);
    EXPECT_FLOAT_EQ(farm->generateResourceModules[0]->EffectiveTime(), 1.0f) << "half of the 2 s period";
    // The boost began near 100.1 s and lasts 30 s, so the next cooldown runs from about 130.1 s.
    world.Seconds(30.1f);
    EXPECT_FLOAT_EQ(farm->generateResourceModules[0]->EffectiveTime(), 2.0f);
    EXPECT_NEAR(controller->NextOfferAt(), 130.1f + 100.0f, 0.2f);
    world.Seconds(100.0f);
    ASSERT_TRUE(farm->BoostIsAvaible);
    farm->DenyBoost();
    EXPECT_NEAR(controller->NextOfferAt(), Time::time() + 100.0f, 0.1f);
}

TEST_F(BoostsFixture, OffersHeldBackWhenTheFarmIsChosenAreTriedAgainAfterTheCooldown) {
    Chunk* room = Room(1, 1);
    controller->StartActivatingBoost(rooms);
    Component* screen = world.scene.CreateGameObject("Screen")->AddComponent<TestBuyer>();
    controller->boostPerformer.AddCondition(*screen);
    world.Seconds(100.1f);
    EXPECT_FALSE(room->farms[0]->BoostIsAvaible);
    EXPECT_NEAR(controller->NextOfferAt(), 200.0f, 0.2f) << "not left without a next offer";
    controller->boostPerformer.RemoveCondition(*screen);
    world.Seconds(2.1f);
    EXPECT_TRUE(controller->IsCanBoost());
    // 100.1 + 2.1 + 98.0 = 200.2 s, just past the retry due at 200 s.
    world.Seconds(98.0f);
    EXPECT_TRUE(room->farms[0]->BoostIsAvaible);
}

TEST_F(BoostsFixture, AnOfferHeldBackHidesAndComesBack) {
    Chunk* room = Room(1, 1);
    Farm* farm = room->farms[0];
    GameObject* indicator = world.scene.CreateGameObject("Indicator");
    auto* panel = indicator->AddComponent<PanelBase>();
    panel->Visual = world.scene.CreateGameObject("Visual", &indicator->transform());
    farm->BoostIndicatorImage = panel;
    controller->StartActivatingBoost(rooms);
    world.Seconds(100.1f);
    ASSERT_TRUE(farm->BoostIsAvaible);
    EXPECT_TRUE(panel->IsShown());
    controller->DisallowBoost();
    world.Seconds(1.0f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(farm->BoostIsAvaible) << "still offered, only hidden";
    controller->AllowBoost();
    world.Seconds(1.0f);
    EXPECT_TRUE(panel->IsShown());
}

}  // namespace
