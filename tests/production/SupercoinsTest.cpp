/*
 * Checks when and where special coins appear. The controller makes one attempt per 45 s cooldown
 * and puts a coin at a generator whose zone the player stands in. If the player is in none, it
 * arms all zones, schedules nothing and waits for the next entry, which disarms them and restarts
 * the cooldown. The tests raise the zone events by hand, run simulated time and compare the coins
 * present with the time of the next attempt. Rooms must be built before the controller is started
 * with them.
 */
#include <gtest/gtest.h>
#include <set>
#include "content/ResourceItemTemplates.h"
#include "platform/Random.h"
#include "player/SuperCoinResource3D.h"
#include "production/ProductionTestKit.h"
#include "production/SupercoinGenerator.h"
#include "production/SupercoinsGeneratorsController.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/BuyTrigger.h"

namespace {
using namespace world_test;

// Rooms of bought farms, each with its special-coin generator and zone, and the controller.
struct SupercoinsFixture : ::testing::Test {
    World world;
    ResourceTable resources;
    Resource* dollars = resources.Kind(0);
    Resource* supercoin = resources.Kind(4);
    std::vector<Chunk*> rooms;
    SupercoinsGeneratorsController* controller = nullptr;
    TestBuyer* buyer = nullptr;

    void SetUp() override {
        // A fixed seed makes the random choice between zones the same on each run.
        Random::InitState(7);
        // The resource table gave this kind a plain test coin, so the real special coin is put
        // back before any generator uses it.
        supercoin->resource3D = ResourceItemTemplates::SuperCoin();
        // The setting is in milliseconds, 45000 being the 45 s the tests count with, and it is
        // written before the controller is initialized.
        ProjectServerInterface::GetGameSettings()->gameplaySettings.rewardVideos.specialCoinsRoom1.cooldown = 45000;
        buyer = world.scene.CreateGameObject("Buyer")->AddComponent<TestBuyer>();
        controller = world.scene.CreateGameObject("Coins")->AddComponent<SupercoinsGeneratorsController>();
        controller->Init();
    }

    // A room of `farms` bought farms; with a bank, coins are priced at 50.
    Chunk* Room(int farms, bool withBank = true) {
        Chunk* room = world.scene.CreateGameObject("Room" + std::to_string(rooms.size()))->AddComponent<Chunk>();
        for (int i = 0; i < farms; ++i) {
            FarmRig rig = MakeFarm(world.scene, room, resources.Kind(1), dollars, 5.0f, 0.1f, 10);
            rig.farm->_configIndex = -1;
            GameObject* go = world.scene.CreateGameObject("Generator", &rig.farm->transform());
            go->SetActive(false);
            auto* g = go->AddComponent<SupercoinGenerator>();
            g->resource = supercoin;
            g->storage = rig.storage;
            g->spawnPosition = &go->transform();
            g->Trigger = world.scene.CreateGameObject("Zone", &rig.farm->transform())->AddComponent<BuyTrigger>();
            // The generator goes active only once its kind, storage and zone are set.
            go->SetActive(true);
            rig.farm->_supercoinGenerator = g;
        }
        room->InitBuildings();
        // The room is not in the list yet, so the list's size is its own index: 0 for the first
        // room, 1 for the second.
        room->Init(nullptr, nullptr, static_cast<int>(rooms.size()));
        for (Farm* f : room->farms) {
            f->Initialize();
            for (GenerateResourceModule* m : f->generateResourceModules) m->Initialize();
            f->_storage->Initialize();
            // The free upgrade is what makes the farm a bought one, and it comes after its parts
            // are initialized.
            f->FreeUpgrade();
            // Without a bank this price source stays empty, and a coin that can't be priced is not
            // made.
            if (withBank) f->SupercoinGenerator()->ExchangeRateUpgradePrice = [] { return 50; };
        }
        rooms.push_back(room);
        return room;
    }
    SupercoinGenerator* Generator(Chunk* room, int i) {
        return room->farms[static_cast<std::size_t>(i)]->SupercoinGenerator();
    }
    void Enter(SupercoinGenerator* g) { g->Trigger->OnEnterPlayer.Invoke(buyer); }
    void Leave(SupercoinGenerator* g) { g->Trigger->OnExitPlayer.Invoke(buyer); }
    // Counts farms that hold a coin now, in the listed rooms only; a destroyed coin no longer
    // counts.
    int Coins() const {
        int n = 0;
        for (Chunk* room : rooms)
            for (Farm* f : room->farms) n += f->SupercoinGenerator()->SuperCoin() ? 1 : 0;
        return n;
    }
};

TEST_F(SupercoinsFixture, AnAttemptEveryCooldownPutsTheCoinWhereThePlayerStands) {
    Chunk* room = Room(2);
    SupercoinGenerator* here = Generator(room, 1);
    Enter(here);
    controller->StartSpawnSuperCoins(rooms);
    // 44.9 s and then 0.2 s more put the two checks on either side of the attempt at 45 s.
    world.Seconds(44.9f);
    EXPECT_EQ(Coins(), 0);
    world.Seconds(0.2f);
    ASSERT_NE(here->SuperCoin(), nullptr);
    EXPECT_EQ(Coins(), 1);
    EXPECT_NEAR(controller->NextAttemptAt(), 90.0f, 0.1f);
    // Accepted elsewhere (destroyed): the next attempt, 45 s on, brings a new one.
    here->SuperCoin()->Destroy();
    // Destruction takes effect as frames run, so the farm counts as empty only after them.
    world.Frames(2);
    EXPECT_EQ(Coins(), 0);
    world.Seconds(45.0f);
    EXPECT_NE(here->SuperCoin(), nullptr);
}

TEST_F(SupercoinsFixture, OfTwoZonesThePlayerStandsInOneGetsTheCoin) {
    Chunk* room = Room(3);
    Enter(Generator(room, 0));
    Enter(Generator(room, 2));
    std::set<SupercoinGenerator*> chosen;
    controller->StartSpawnSuperCoins(rooms);
    // The half second shifts the checks to just after each attempt, so every 45 s step below
    // contains exactly one.
    world.Seconds(0.5f);
    for (int attempt = 0; attempt < 12; ++attempt) {
        world.Seconds(45.0f);
        ASSERT_EQ(Coins(), 1) << "attempt " << attempt;
        for (int i : {0, 2})
            if (SuperCoinResource3D* coin = Generator(room, i)->SuperCoin()) {
                chosen.insert(Generator(room, i));
                // The coin is removed each round because a farm that still holds one gets no
                // other, which would spoil the next round.
                coin->Destroy();
            }
        EXPECT_EQ(Generator(room, 1)->SuperCoin(), nullptr) << "the player is not in its zone";
    }
    EXPECT_EQ(chosen.size(), 2u) << "either zone, at random";
}

TEST_F(SupercoinsFixture, StandingInNoZoneArmsAllZonesUntilTheNextIsEntered) {
    Chunk* first = Room(2);
    Chunk* second = Room(1);
    controller->StartSpawnSuperCoins(rooms);
    world.Seconds(45.1f);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(controller->IsArmed());
    EXPECT_LT(controller->NextAttemptAt(), 0.0f) << "nothing scheduled while armed";
    for (SupercoinGenerator* g : {Generator(first, 0), Generator(first, 1), Generator(second, 0)})
        EXPECT_TRUE(static_cast<bool>(g->OnPlayerInRange));
    // The zones stay armed however long the player takes. This entry comes at about 60.1 s and
    // brings the coin at once, without waiting for an attempt.
    world.Seconds(15.0f);
    Enter(Generator(second, 0));
    EXPECT_NE(Generator(second, 0)->SuperCoin(), nullptr);
    EXPECT_EQ(Coins(), 1);
    EXPECT_FALSE(controller->IsArmed());
    for (SupercoinGenerator* g : {Generator(first, 0), Generator(first, 1), Generator(second, 0)})
        EXPECT_FALSE(static_cast<bool>(g->OnPlayerInRange)) << "disarmed";
    // The cooldown starts again from the entry, not from the attempt that found nobody: 60.1 + 45
    // = 105.1.
    EXPECT_NEAR(controller->NextAttemptAt(), 60.1f + 45.0f, 0.1f);
    // Entering another zone now gives nothing: it is no longer armed.
    Leave(Generator(second, 0));
    Enter(Generator(first, 0));
    EXPECT_EQ(Coins(), 1);
}

TEST_F(SupercoinsFixture, AtMostOneCoinPerFarm) {
    Chunk* room = Room(1);
    SupercoinGenerator* here = Generator(room, 0);
    Enter(here);
    controller->StartSpawnSuperCoins(rooms);
    world.Seconds(45.1f);
    SuperCoinResource3D* coin = here->SuperCoin();
    ASSERT_NE(coin, nullptr);
    // The attempts at 90 s and 135 s both find the farm occupied, which leaves 180 s as the next.
    world.Seconds(90.0f);
    EXPECT_EQ(here->SuperCoin(), coin) << "two more attempts, still the first coin";
    int onShow = 0;
    // The search covers the whole scene, inactive objects included, so it would also find a second
    // coin that the generator no longer points to.
    for (SuperCoinResource3D* c : world.scene.FindObjectsOfType<SuperCoinResource3D>(true)) onShow += c ? 1 : 0;
    EXPECT_EQ(onShow, 1);
    EXPECT_NEAR(controller->NextAttemptAt(), 180.0f, 0.2f) << "the attempts go on";
}

// Cases where an attempt makes no coin; each keeps the cycle going.
TEST_F(SupercoinsFixture, AnAttemptWithoutACoinStillSchedulesTheNext) {
    struct Case {
        const char* what;
        bool bank;
        bool allowed;
    };
    for (const Case c : {Case{"generation held back", true, false}, Case{"a room without a bank", false, true}}) {
        SCOPED_TRACE(c.what);
        // The previous case's room is switched off and dropped from the list, so its zone and farm
        // have no part in this case.
        for (Chunk* r : rooms) r->gameObject().SetActive(false);
        rooms.clear();
        Chunk* room = Room(1, c.bank);
        Enter(Generator(room, 0));
        controller->IsCanGenerate = c.allowed;
        // The clock runs on from case to case, so the expected time is counted from this start:
        // one attempt at 45 s, the next at 90 s.
        const float start = Time::time();
        controller->StartSpawnSuperCoins(rooms);
        world.Seconds(45.1f);
        EXPECT_EQ(Coins(), 0);
        EXPECT_NEAR(controller->NextAttemptAt(), start + 90.0f, 0.2f);
        // Both cases share the controller, so a case that held generation back must release it for
        // what follows.
        controller->IsCanGenerate = true;
    }
}

TEST_F(SupercoinsFixture, AnArmedZoneEnteredWhileHeldBackDisarmsAndRestarts) {
    Chunk* room = Room(2);
    controller->StartSpawnSuperCoins(rooms);
    world.Seconds(45.1f);
    ASSERT_TRUE(controller->IsArmed());
    // Here generation is held back through a registered condition, which turns IsCanGenerate off
    // without setting it directly.
    controller->generatePerformer.AddCondition(*buyer);
    EXPECT_FALSE(controller->IsCanGenerate);
    Enter(Generator(room, 1));
    EXPECT_EQ(Coins(), 0);
    // Nothing is scheduled while zones are armed, so an entry that brings no coin must still
    // disarm them and set a new time, or the cycle would end here.
    EXPECT_FALSE(controller->IsArmed());
    EXPECT_FALSE(static_cast<bool>(Generator(room, 0)->OnPlayerInRange));
    EXPECT_GT(controller->NextAttemptAt(), Time::time());
}

TEST_F(SupercoinsFixture, TheCoinHidesAndShowsWithItsFarm) {
    Chunk* room = Room(1);
    Enter(Generator(room, 0));
    controller->StartSpawnSuperCoins(rooms);
    world.Seconds(45.1f);
    SuperCoinResource3D* coin = Generator(room, 0)->SuperCoin();
    ASSERT_NE(coin, nullptr);
    // The farm only switches the coin's object off and on; the coin is not destroyed, so the same
    // pointer stays valid throughout.
    room->farms[0]->SetActiveSuperCoin(false);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    room->farms[0]->SetActiveSuperCoin(true);
    EXPECT_TRUE(coin->gameObject().activeSelf());
}

}  // namespace
