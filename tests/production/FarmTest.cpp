/*
 * Follows a farm through purchase, production, upgrades and boosts on simulated time. `Farm`
 * builds one whose producer sends items into its storage; once FreeUpgrade buys it, each cycle
 * takes the producer's period plus a short pause, and yields nothing while the storage is full.
 * `Arrivals` steps the world frame by frame and returns when items came in, so timing is checked
 * to within two frames. Boosts shorten the period through the farm, and upgrades through the
 * producer. The interstitial tests compare counts of recorded requests before and after a call.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "production/ProductionTestKit.h"
#include "services/Umbrella.h"

namespace {
using namespace world_test;

struct FarmFixture : ::testing::Test {
    World world;
    ResourceTable resources;
    Resource* dollars = resources.Kind(0);
    Resource* bitcoin = resources.Kind(1);
    Chunk* room = nullptr;

    void SetUp() override { room = world.scene.CreateGameObject("Room")->AddComponent<Chunk>(); }

    // A farm set up as the start-up does it: room init, then records in building-first order.
    FarmRig Farm(float period, float step, int capacity) {
        FarmRig rig = MakeFarm(world.scene, room, bitcoin, dollars, period, step, capacity);
        rig.farm->_configIndex = -1;  // keep the scene's periods and prices
        room->InitBuildings();
        room->Init(nullptr, nullptr, 0);
        rig.farm->Initialize();
        rig.module->Initialize();
        rig.storage->Initialize();
        return rig;
    }
    // Game time of each new item entering the storage, over the next `seconds`.
    std::vector<float> Arrivals(Storage* s, float seconds) {
        std::vector<float> times;
        // Starts from the present size, so items already in the storage are not reported.
        std::size_t last = s->Resources.size();
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int f = 0; f < frames; ++f) {
            world.Frames(1);
            // Sees items held in Resources; amounts kept as a bare count do not show up here.
            if (s->Resources.size() > last) times.push_back(Time::time());
            // Follows the size downwards too, so an item that replaces a taken one still counts as
            // new.
            last = s->Resources.size();
        }
        return times;
    }
};

TEST_F(FarmFixture, NothingIsProducedBeforeTheFarmIsBought) {
    FarmRig rig = Farm(1.0f, 0.1f, 10);
    world.Seconds(5.0f);
    EXPECT_TRUE(rig.storage->Resources.empty());
    EXPECT_FALSE(rig.module->IsGenerating());
}

TEST_F(FarmFixture, ABoughtFarmProducesOneItemPerPeriodPlusAPause) {
    FarmRig rig = Farm(1.0f, 0.1f, 10);
    std::vector<ResourceCount> opened;
    rig.farm->OnOpenFarm.Subscribe([&](std::vector<ResourceCount> c) { opened = c; });
    const float bought = Time::time();
    rig.farm->FreeUpgrade();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].resource, bitcoin);
    EXPECT_EQ(opened[0].count, 0);
    // Items are due at 1.0, 2.1 and 3.2 s, and the fourth at 4.3 s falls outside the 3.5 s window.
    const auto times = Arrivals(rig.storage, 3.5f);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0] - bought, 1.0f, 2 * kFrame);
    EXPECT_NEAR(times[1] - times[0], 1.1f, 2 * kFrame);
    EXPECT_NEAR(times[2] - times[1], 1.1f, 2 * kFrame);
    world.Seconds(0.5f);
    auto* coin = dynamic_cast<TestCoin*>(rig.storage->Resources[0]);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->status, ResourceStatus::OnFarm) << "landed on a farm's storage";
    EXPECT_EQ(coin->GetChunkSpawnedIn(), room);
    EXPECT_EQ(coin->jumps, 1);
}

TEST_F(FarmFixture, PastTheItemsOnShowProductionGoesOnAsACount) {
    FarmRig rig = Farm(0.2f, 0.1f, 10);
    rig.storage->maxShownItems = 2;
    rig.storage->SetCapacity(10);
    rig.farm->FreeUpgrade();
    world.Seconds(1.6f);  // five periods of 0.2 s and their pauses
    // Arrivals at 0.2, 0.5, 0.8, 1.1 and 1.4 s make five, two kept as objects and three as a
    // count.
    EXPECT_EQ(rig.storage->Resources.size(), 2u);
    EXPECT_EQ(rig.storage->StoredCount(), 5);
    ASSERT_EQ(rig.storage->ResourceCounts().size(), 1u);
    EXPECT_EQ(rig.storage->ResourceCounts()[0].count, 5);
}

TEST_F(FarmFixture, ThePowerLineShortensThePeriodLevelByLevel) {
    FarmRig rig = Farm(10.0f, 0.1f, 10);
    rig.farm->FreeUpgrade();
    struct Row {
        float period;
        const char* percent;
    };
    // Each level takes 10% off the previous period, so 10 becomes 9 and then 8.1. The percentage
    // is the first period over the present one: 10 / 8.1 = 1.23, shown as 123%.
    const Row rows[] = {{10.0f, "100%"}, {9.0f, "111%"}, {8.1f, "123%"}};
    for (int level = 0; level < 3; ++level) {
        if (level > 0) rig.module->FreeUpgrade();
        EXPECT_NEAR(rig.module->Time(), rows[level].period, 1e-4) << "level " << level;
        auto line = rig.module->GetUpgradeDescription();
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0].prefix, "动力:");
        EXPECT_EQ(line[0].currentStat, rows[level].percent) << "level " << level;
        EXPECT_EQ(line[0].statStep, "(+10%)");
    }
}

TEST_F(FarmFixture, AFullStorageStopsProductionUntilAnItemIsTaken) {
    FarmRig rig = Farm(1.0f, 0.1f, 2);
    rig.farm->FreeUpgrade();
    EXPECT_EQ(Arrivals(rig.storage, 3.0f).size(), 2u);
    EXPECT_FALSE(rig.storage->HasPlace());
    world.Seconds(0.5f);
    // Further cycles leave the bar empty and make nothing.
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        EXPECT_FLOAT_EQ(rig.bar->fillAmount, 0.0f);
    }
    EXPECT_EQ(rig.storage->Resources.size(), 2u);
    // Taking one lets the next cycle produce again.
    rig.storage->Resources[0]->Take();
    EXPECT_EQ(Arrivals(rig.storage, 2.5f).size(), 1u);
}

TEST_F(FarmFixture, WithOneFreePlaceExactlyOneMoreItemComes) {
    FarmRig rig = Farm(1.0f, 0.1f, 3);
    rig.farm->FreeUpgrade();
    EXPECT_EQ(Arrivals(rig.storage, 2.2f).size(), 2u);
    EXPECT_EQ(Arrivals(rig.storage, 5.0f).size(), 1u);
    EXPECT_EQ(rig.storage->Resources.size(), 3u);
}

TEST_F(FarmFixture, UpgradingMidCycleDropsItAndStartsTheNewPeriodAtOnce) {
    FarmRig rig = Farm(10.0f, 0.5f, 10);
    rig.farm->FreeUpgrade();
    world.Seconds(6.0f);
    EXPECT_TRUE(rig.storage->Resources.empty());
    TestBuyer payer;
    payer.wallet[dollars] = 100;
    const float upgraded = Time::time();
    rig.module->Upgrade(payer);
    ASSERT_EQ(rig.module->CurrentLevel(), 1);
    // 10 × (1 − 0.5) = 5, as the second argument of `Farm` is the share each level takes off the
    // period.
    EXPECT_NEAR(rig.module->Time(), 5.0f, 1e-4);
    const auto times = Arrivals(rig.storage, 6.0f);
    ASSERT_EQ(times.size(), 1u);
    // Not at the old cycle's end (4 s later) but a full new period after the upgrade.
    EXPECT_NEAR(times[0] - upgraded, 5.0f, 2 * kFrame);
}

TEST_F(FarmFixture, ABoostShortensEachCycleUntilItEnds) {
    FarmRig rig = Farm(10.0f, 0.1f, 20);
    rig.farm->FreeUpgrade();
    int started = 0, ended = 0, told = 0;
    rig.farm->OnActivateBoost.Subscribe([&] { ++started; });
    rig.farm->OnDeactivateBoost.Subscribe([&] { ++ended; });
    rig.farm->SetReadyBoost([&] { ++told; });
    EXPECT_TRUE(rig.farm->BoostIsAvaible);
    const float boosted = Time::time();
    // Production began at this same moment, so the running cycle is shortened too: items are due
    // at 5 s and, 5.1 s later, at 10.1 s, both within the 11 s boost.
    rig.farm->ActivateBoost(11.0f, 0.5f);
    EXPECT_FALSE(rig.farm->BoostIsAvaible);
    EXPECT_FLOAT_EQ(rig.module->EffectiveTime(), 5.0f);
    const auto during = Arrivals(rig.storage, 11.0f);
    ASSERT_EQ(during.size(), 2u);
    EXPECT_NEAR(during[0] - boosted, 5.0f, 2 * kFrame);
    EXPECT_NEAR(during[1] - during[0], 5.1f, 2 * kFrame);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(started, 1);
    // The gap between the two is checked, not the first arrival, because the first of these cycles
    // started while the boost was still on.
    const auto after = Arrivals(rig.storage, 21.0f);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[1] - after[0], 10.1f, 2 * kFrame);
}

TEST_F(FarmFixture, TheFirstBoostsEndStillEndsASecondBoostStartedMeanwhile) {
    FarmRig rig = Farm(10.0f, 0.1f, 20);
    rig.farm->FreeUpgrade();
    int ended = 0;
    rig.farm->OnDeactivateBoost.Subscribe([&] { ++ended; });
    rig.farm->ActivateBoost(10.0f, 0.5f);
    world.Seconds(4.0f);
    // The first boost is due to end at 10 s and this one at 14 s, and neither end cancels the
    // other. At 10.2 s the first has already cleared the reduction they share, and at 14.2 s the
    // second reports its own end.
    rig.farm->ActivateBoost(10.0f, 0.5f);
    world.Seconds(6.2f);
    EXPECT_EQ(ended, 1) << "the first end runs at its own time";
    EXPECT_FLOAT_EQ(rig.module->SpawnTimeDecrease(), 0.0f);
    world.Seconds(4.0f);
    EXPECT_EQ(ended, 2);
}

TEST_F(FarmFixture, BoostOfferStates) {
    FarmRig rig = Farm(10.0f, 0.1f, 20);
    GameObject* pad = world.scene.CreateGameObject("BoostPad");
    rig.farm->BoostTrigger = pad->AddComponent<BuyTrigger>();
    pad->SetActive(false);
    GameObject* timer = world.scene.CreateGameObject("Timer");
    rig.farm->TimerFillImage = timer->AddComponent<Image>();
    int told = 0;

    rig.farm->SetReadyBoost([&] { ++told; });
    EXPECT_TRUE(pad->activeSelf());
    // Puts a hold on showing the pad without ending the offer. Passing a callback to SetReadyBoost
    // doesn't lift the hold; the call without arguments does.
    rig.farm->SetNotReadyBoost();
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_TRUE(rig.farm->BoostIsAvaible) << "hiding the offer keeps it";
    rig.farm->SetReadyBoost([&] { ++told; });
    EXPECT_FALSE(pad->activeSelf()) << "not while boosts may not be offered";
    rig.farm->SetReadyBoost();
    EXPECT_TRUE(pad->activeSelf());

    rig.farm->DenyBoost();
    EXPECT_FALSE(rig.farm->BoostIsAvaible);
    EXPECT_FALSE(pad->activeSelf());
    // One call although two callbacks were handed over: an offer has a single end to report.
    EXPECT_EQ(told, 1);

    rig.farm->SetReadyBoost([&] { ++told; });
    // A 2 s boost takes the timer image from full to empty; it is sampled at 0, 1 and 2.1 s.
    rig.farm->ActivateBoost(2.0f, 0.5f);
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_FLOAT_EQ(rig.farm->TimerFillImage->fillAmount, 1.0f);
    world.Seconds(1.0f);
    const float midway = rig.farm->TimerFillImage->fillAmount;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    world.Seconds(1.1f);
    EXPECT_FLOAT_EQ(rig.farm->TimerFillImage->fillAmount, 0.0f);
    EXPECT_EQ(told, 2);
}

TEST_F(FarmFixture, AProducerAskedToStartBeforeItsRecordWaitsForIt) {
    FarmRig rig = MakeFarm(world.scene, room, bitcoin, dollars, 1.0f, 0.1f, 10);
    rig.farm->_configIndex = -1;
    room->InitBuildings();
    room->Init(nullptr, nullptr, 0);
    rig.storage->Initialize();
    // The request to start is remembered: the producer stays idle here and begins inside its own
    // Initialize below.
    rig.farm->SetData(std::make_shared<BuildingData>(1, 0));  // bought: asks its producer to start
    EXPECT_FALSE(rig.module->IsGenerating());
    rig.module->Initialize();
    EXPECT_TRUE(rig.module->IsGenerating());
    EXPECT_EQ(Arrivals(rig.storage, 1.5f).size(), 1u);
}

int CountRequests(const std::string& request) {
    // Requests are counted over the whole record, so callers take a count beforehand and look at
    // the difference.
    const auto& all = Umbrella::Ads().Requests();
    return static_cast<int>(std::count(all.begin(), all.end(), request));
}

TEST_F(FarmFixture, ReachingTheMaximumLevelAsksForAnInterstitialEachTime) {
    FarmRig rig = Farm(10.0f, 0.1f, 10);
    rig.module->MaxLevel = 2;
    rig.farm->FreeUpgrade();
    TestBuyer payer;
    payer.wallet[dollars] = 1000;
    const int before = CountRequests("interstitial latest_level_PC");
    rig.module->Upgrade(payer);
    EXPECT_EQ(CountRequests("interstitial latest_level_PC"), before);
    // The step from level 1 to the limit of 2 is the one that asks; the third call changes nothing
    // and asks for nothing.
    rig.module->Upgrade(payer);
    EXPECT_EQ(rig.module->CurrentLevel(), 2);
    EXPECT_EQ(CountRequests("interstitial latest_level_PC"), before + 1);
    rig.module->Upgrade(payer);  // nothing more to buy
    EXPECT_EQ(CountRequests("interstitial latest_level_PC"), before + 1);
}

TEST_F(FarmFixture, RefusingTheBoostShowsAnInterstitialThenDeniesIt) {
    FarmRig rig = Farm(10.0f, 0.1f, 10);
    int told = 0;
    rig.farm->SetReadyBoost([&] { ++told; });
    const int before = CountRequests("interstitial rv_miningBoost_lose_it");
    rig.farm->ShowInterstitial();
    EXPECT_EQ(CountRequests("interstitial rv_miningBoost_lose_it"), before + 1);
    EXPECT_FALSE(rig.farm->BoostIsAvaible);
    EXPECT_EQ(told, 1);
}

TEST_F(FarmFixture, TheRewardIsAtLeastTheFloor) {
    FarmRig rig = Farm(10.0f, 0.1f, 10);
    rig.farm->RewardMultiplier = 1.5f;
    EXPECT_EQ(rig.farm->RewardSize(), 100);  // 1.5 × 10 is below the floor
    // With the floor at 5, the product 1.5 × 10 = 15 is the larger and is returned.
    rig.farm->MinRewardSize = 5;
    EXPECT_EQ(rig.farm->RewardSize(), 15);
}

}  // namespace
