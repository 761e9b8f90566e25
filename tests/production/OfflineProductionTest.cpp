/*
 * Checks what a farm earns while the game is closed: the whole periods in the time away become
 * items, limited by the free places in its storage. Each test first sets the last saved date, then
 * restores a farm, because the restore is what turns the span into items. The results are read
 * from the storage, the offline producer's own count and the log. A clock set back, a farm not
 * bought and a producer with a saved level are covered as well.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "platform/Log.h"
#include "production/ProductionTestKit.h"

namespace {
using namespace world_test;

struct OfflineFixture : ::testing::Test {
    // Members are built from top to bottom: the save folder and the room need the world's scene,
    // and the two kinds need the resource table, so their order matters.
    World world;
    ResourceTable resources;
    SaveFolder save{world.scene};
    Resource* dollars = resources.Kind(0);
    Resource* bitcoin = resources.Kind(1);
    Chunk* room = world.scene.CreateGameObject("Room")->AddComponent<Chunk>();

    // A farm restored from a save: its own record (bought or not), then the offline producer's.
    FarmRig Restore(int farmLevel, int capacity, float period) {
        FarmRig rig = MakeFarm(world.scene, room, bitcoin, dollars, 10.0f, 0.1f, capacity);
        rig.farm->_configIndex = -1;
        AddOffline(world.scene, rig, bitcoin, period);
        room->InitBuildings();
        room->Init(nullptr, nullptr, 0);
        rig.farm->SetData(std::make_shared<BuildingData>(farmLevel, 0));
        rig.storage->Initialize();
        rig.module->Initialize();
        // The offline producer's record goes in last: by then the farm has its level and the
        // storage is initialized, so the items have somewhere to go.
        rig.farm->offlineResourceGenerator->SetData(std::make_shared<ResourceGeneratorData>(0, 0));
        return rig;
    }
};

struct OfflineCase {
    double offlineSeconds;
    int capacity;
    int expected;
};
class OfflineTable : public OfflineFixture, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineTable, WholePeriodsAwayBecomeItemsUpToTheFreePlaces) {
    const OfflineCase& c = GetParam();
    // The span has to be in place before the restore, which uses it up.
    save.SetOffline(c.offlineSeconds);
    FarmRig rig = Restore(1, c.capacity, 10.0f);
    EXPECT_EQ(rig.storage->StoredCount(), c.expected);
    // Items only for the places on show; the rest is counted.
    EXPECT_EQ(static_cast<int>(rig.storage->Resources.size()), std::min(c.expected, rig.storage->maxShownItems));
    // The producer reports what it stored after the cap: for 723 periods and 40 places that is 40,
    // not 723.
    EXPECT_EQ(rig.farm->offlineResourceGenerator->LastGeneratedCount(), c.expected);
}

// Expected counts are the span divided by the 10 s period, rounded down, then capped by capacity:
// thirty years are 946080000 s, hence 94608000 items, while 9.9 s gives 0.
INSTANTIATE_TEST_SUITE_P(Spans, OfflineTable,
                         ::testing::Values(
                             // 2 h 0 min 30 s at 10 s per item: 723 periods, capped by 40 places.
                             OfflineCase{7230.0, 40, 40}, OfflineCase{7230.0, 1000, 723},
                             // Thirty years away at the top of the int range: one step, not a loop.
                             OfflineCase{30.0 * 365 * 86400, 2147483647, 94608000},
                             // Less than one period: nothing.
                             OfflineCase{9.9, 40, 0}));

TEST_F(OfflineFixture, AClockSetBackProducesNothing) {
    // The last save lies an hour after this start, so the time away is negative and must not count
    // as periods.
    save.manager->Time.SetLastGameDate(save.manager->Time.CurrentGameStartDate + TimeSpan::FromSeconds(3600));
    FarmRig rig = Restore(1, 40, 10.0f);
    EXPECT_TRUE(rig.storage->Resources.empty());
}

TEST_F(OfflineFixture, AFarmNotBoughtProducesNothingAndWritesNothing) {
    // The same span fills all 40 places of a bought farm, so here it is level 0 alone that stops
    // production.
    save.SetOffline(7230.0);
    Log::Capture log;
    FarmRig rig = Restore(0, 40, 10.0f);
    EXPECT_TRUE(rig.storage->Resources.empty());
    EXPECT_FALSE(log.Contains("Offline generation"));
}

TEST_F(OfflineFixture, TheLogSaysHowManyPeriodsPassed) {
    // 95 s at 10 s per item is 9.5 periods; the unfinished half is dropped and 9 is logged.
    save.SetOffline(95.0);
    Log::Capture log;
    Restore(1, 40, 10.0f);
    EXPECT_TRUE(log.Contains("Offline generation"));
    EXPECT_TRUE(log.Contains("Generated offline: 9"));
}

TEST_F(OfflineFixture, ABoughtOfflineProducerStillPaysTheSpanOutOnce) {
    save.SetOffline(50.0);
    // With 100 places the cap can't hide a double payment: 50 s gives 5 items, and paying twice
    // would show 10.
    FarmRig rig = MakeFarm(world.scene, room, bitcoin, dollars, 10.0f, 0.1f, 100);
    rig.farm->_configIndex = -1;
    OfflineResourceGenerator* gen = AddOffline(world.scene, rig, bitcoin, 10.0f);
    room->InitBuildings();
    room->Init(nullptr, nullptr, 0);
    rig.farm->SetData(std::make_shared<BuildingData>(1, 0));
    rig.storage->Initialize();
    rig.module->Initialize();
    // Its own saved level above 0 runs the buy handling while restoring, then the restore itself.
    gen->SetData(std::make_shared<ResourceGeneratorData>(1, 0));
    EXPECT_EQ(rig.storage->Resources.size(), 5u);
}

TEST_F(OfflineFixture, OfflineItemsLandInTheStorageAndLieOnTheFarm) {
    save.SetOffline(30.0);
    FarmRig rig = Restore(1, 40, 10.0f);
    ASSERT_EQ(rig.storage->Resources.size(), 3u);
    // Time runs before the check so that the three items have settled in the storage.
    world.Seconds(0.5f);
    for (StorableItem* item : rig.storage->Resources) EXPECT_EQ(item->GetResourceStatus(), ResourceStatus::OnFarm);
}

}  // namespace
