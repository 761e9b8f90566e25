/*
 * Drives the power-cut panel, its mining boost and the scenery fires through simulated time and
 * checks their state just before and just after each deadline. The power-cut tests share one
 * fixture whose frame hook moves the wall clock along with the frames, so timers and recorded
 * dates stay in step. A test hands the controller a record through SetData, which starts the
 * waiting, then runs time until the panel is up and presses a button or releases a gate. The fire
 * test builds a world of its own and needs only frame time and an injected key.
 */
#include <gtest/gtest.h>
#include "events/ElectricityShutDownController.h"
#include "events/FireController.h"
#include "persistence/DateTime.h"
#include "platform/input/Input.h"
#include "production/ProductionTestKit.h"
#include "screens/Reward.h"
#include "screens/RewardPanel.h"
#include "platform/ui/Button.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"

namespace {
using namespace world_test;

const DateTime kNoon = DateTime::FromParts(2026, 3, 4, 12, 0, 0, 0, DateTimeKind::Local);

// Two rooms of farms, the power-cut panel with its video and refusal, the controller set up as the
// start-up does it (before the save), on a clock the test sets.
struct PowerCutFixture : ::testing::Test {
    World world;
    ResourceTable resources;
    std::vector<Chunk*> rooms;
    RewardPanel* panel = nullptr;
    ElectricityShutDownController* controller = nullptr;
    DateTime now = kNoon;
    int shows = 0, stops = 0;

    void SetUp() override {
        // The provider reads the fixture's field at each call, so changing now is enough to move
        // the clock for all code that asks for the time.
        DateTime::SetNowProvider([this] { return now; });
        // The clock moves on with the frames.
        world.driver.AddFrameHook([this](float dt, float) { now = now + TimeSpan::FromSeconds(dt); });
        auto& problem = ProjectServerInterface::GetGameSettings()->gameplaySettings.rewardVideos.electricityProblem;
        // Cooldown and boost length are in milliseconds: 60 s and 120 s. The boost is the longer
        // one on purpose, so a second panel can appear while the first boost still runs.
        problem.Cooldown = 60000;
        problem.boostMining = 120000;
        problem.boostMiningSpeed = 0.5f;
        for (int r = 0; r < 2; ++r) {
            Chunk* room = world.scene.CreateGameObject("Room" + std::to_string(r))->AddComponent<Chunk>();
            for (int i = 0; i < 2; ++i) {
                FarmRig rig = MakeFarm(world.scene, room, resources.Kind(1), resources.Kind(0), 2.0f, 0.1f, 10);
                rig.farm->_configIndex = -1;
            }
            room->InitBuildings();
            room->Init(nullptr, nullptr, r);
            for (Farm* f : room->farms) {
                f->Initialize();
                for (GenerateResourceModule* m : f->generateResourceModules) m->Initialize();
                f->_storage->Initialize();
            }
            rooms.push_back(room);
        }
        GameObject* go = world.scene.CreateGameObject("PowerCutPanel");
        auto* reward = go->AddComponent<Reward>();
        reward->Type = AdType::electricity_problem;
        panel = go->AddComponent<RewardPanel>();
        panel->_reward = reward;
        panel->Visual = world.scene.CreateGameObject("Visual", &go->transform());
        panel->ApplyButton = world.scene.CreateGameObject("Apply", &go->transform())->AddComponent<Button>();
        panel->DenyButton = world.scene.CreateGameObject("Deny", &go->transform())->AddComponent<Button>();
        controller = world.scene.CreateGameObject("PowerCut")->AddComponent<ElectricityShutDownController>();
        controller->OnStopReward.Subscribe([this] { ++stops; });
        // The last argument is called when the panel goes up, which is what shows counts. SetData
        // is left to the tests, because the cooldown starts from the record they pass.
        controller->Init(rooms, panel, [this] { ++shows; });
    }
    // The provider captured this fixture, so it has to go before the fixture does; a later reading
    // of the time would otherwise call into a destroyed object.
    void TearDown() override { DateTime::SetNowProvider(nullptr); }

    Farm* FarmAt(int room, int i) { return rooms[static_cast<std::size_t>(room)]->farms[static_cast<std::size_t>(i)]; }
    // Looks at the first module only, so the farm must have at least one.
    bool Boosted(Farm* f) { return f->generateResourceModules[0]->SpawnTimeDecrease() > 0.0f; }
    void Seconds(float s) { world.Seconds(s); }
};

TEST_F(PowerCutFixture, ThePanelComesAfterTheCooldownAndItsTimeIsRecorded) {
    // A null record stands for a first start: nothing is shown at once and a full cooldown begins
    // here.
    controller->SetData(nullptr);
    Seconds(59.9f);
    EXPECT_FALSE(panel->IsShown());
    // 59.9 s and then 60.1 s bracket the 60 s cooldown with some room for the length of a frame.
    Seconds(0.2f);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(controller->Data->ShutDownEnabled);
    EXPECT_NEAR((controller->Data->ShutDownStartDate - kNoon).TotalSeconds(), 60.0, 0.05);
}

// The start after a quit with the panel up: shown again at once only when it went up moments ago.
TEST_F(PowerCutFixture, TheRestartShowsThePanelAtOnceOnlySoonAfterItWentUp) {
    struct Case {
        const char* what;
        double shownSecondsAgo;
        bool enabled;
        bool atOnce;
    };
    // Only a panel that is still marked as up and went up a few seconds ago returns at once. A
    // record dated in the future has a negative age, which must not pass for a recent one, so it
    // gets the full cooldown too.
    for (const Case c :
         {Case{"5 s ago", 5, true, true}, Case{"a minute ago", 60, true, false},
          Case{"closed before the quit", 5, false, false}, Case{"the clock set back since", -30, true, false}}) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the panel left open by the case before is closed, and a
        // frame runs, before the controller is set up again.
        panel->Visual->SetActive(false);
        panel->Hide();
        world.Frames(1);
        controller->Init(rooms, panel, [this] { ++shows; });
        // Zeroed before SetData, so that a panel shown at once is counted for this case.
        shows = 0;
        // The age is subtracted from the current time: 5 gives a date 5 s back, -30 a date 30 s
        // ahead.
        controller->SetData(
            std::make_shared<ElectricityShutDownData>(now + TimeSpan::FromSeconds(-c.shownSecondsAgo), c.enabled));
        Seconds(0.1f);
        EXPECT_EQ(panel->IsShown(), c.atOnce);
        if (!c.atOnce) {
            // With the 0.1 s already run this makes 59.8 s, still short of the cooldown; the next
            // 0.4 s reaches 60.2 s.
            Seconds(59.7f);
            EXPECT_FALSE(panel->IsShown()) << "a full cooldown";
            Seconds(0.4f);
            EXPECT_TRUE(panel->IsShown());
        }
        EXPECT_EQ(shows, 1);
    }
}

TEST_F(PowerCutFixture, AcceptingBoostsEveryBoughtFarmForTheBoostsTime) {
    // One farm is bought in each room, so the boost has to reach across rooms, while farm 1 of
    // room 0 stays unbought as the counterexample.
    FarmAt(0, 0)->FreeUpgrade();
    FarmAt(1, 1)->FreeUpgrade();
    controller->SetData(nullptr);
    Seconds(60.1f);
    ASSERT_TRUE(panel->IsShown());
    panel->ApplyButton->Press();
    Seconds(1.0f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(controller->Data->ShutDownEnabled);
    EXPECT_TRUE(Boosted(FarmAt(0, 0)));
    EXPECT_TRUE(Boosted(FarmAt(1, 1)));
    EXPECT_FALSE(Boosted(FarmAt(0, 1))) << "not bought";
    // The farms were made with a time of 2 s, and the 0.5 boost brings it down to 1 s.
    EXPECT_FLOAT_EQ(FarmAt(0, 0)->generateResourceModules[0]->EffectiveTime(), 1.0f);
    // Bought during the boost: not boosted.
    FarmAt(0, 1)->FreeUpgrade();
    // The boost goes to the farms owned at the moment of acceptance; a later purchase does not
    // join it.
    EXPECT_FALSE(Boosted(FarmAt(0, 1)));
    EXPECT_EQ(stops, 0) << "held until the boost's end";
    // A 60 s cooldown and a 120 s boost: the next panel shows while the boost still runs.
    Seconds(60.0f);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(Boosted(FarmAt(0, 0)));
    EXPECT_EQ(controller->RunningBoosts(), 1);
    // About 121 s have now passed since the press, just over the boost's 120 s. The second panel
    // is still unanswered, so the single stop comes from the boost running out.
    Seconds(60.0f);
    EXPECT_FALSE(Boosted(FarmAt(0, 0)));
    EXPECT_EQ(stops, 1);
}

TEST_F(PowerCutFixture, ClosingThePanelWithoutTheBoostReleasesWhatItHeldAndRestartsTheCooldown) {
    FarmAt(0, 0)->FreeUpgrade();
    controller->SetData(nullptr);
    Seconds(60.1f);
    ASSERT_TRUE(panel->IsShown());
    panel->DenyButton->Press();
    Seconds(1.0f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(stops, 1) << "the cash-rain offer and the boost are not held for the rest of the run";
    EXPECT_FALSE(Boosted(FarmAt(0, 0)));
    EXPECT_FALSE(controller->Data->ShutDownEnabled);
    // The press was one second ago, so the next panel is due 60 s after that moment; the tolerance
    // takes up the frames in between.
    EXPECT_NEAR(controller->NextShowAt(), Time::time() - 1.0f + 60.0f, 0.2f);
}

TEST_F(PowerCutFixture, AHeldBackPanelWaitsForItsGate) {
    controller->SetData(nullptr);
    Component* screen = world.scene.CreateGameObject("Screen")->AddComponent<TestBuyer>();
    // A condition is registered under a component, here one that serves only as a key, and the
    // same component must be given to RemoveCondition to lift it.
    controller->activatePerformer.AddCondition(*screen);
    Seconds(70.0f);
    EXPECT_FALSE(panel->IsShown());
    // The cooldown ran out at 60 s, but the held gate leaves the panel due and not shown.
    EXPECT_TRUE(controller->IsDue());
    controller->activatePerformer.RemoveCondition(*screen);
    // Lifting the gate does not show the panel at once: it follows about 2 s later, between 1.9 s
    // and 2.1 s. That gives 70 + 2 = 72 s for the recorded date.
    Seconds(1.9f);
    EXPECT_FALSE(panel->IsShown());
    Seconds(0.2f);
    EXPECT_TRUE(panel->IsShown());
    // Stamped when it went up, not when it fell due.
    EXPECT_NEAR((controller->Data->ShutDownStartDate - kNoon).TotalSeconds(), 72.0, 0.1);
}

// Fires of the scenery: a touch of the extinguisher, not of anything else, puts one out 1.5 s later.
TEST(Fires, ATouchedFireGoesOutOneAndAHalfSecondsLaterAndFLightsThemAgain) {
    World world;
    std::vector<GameObject*> fires;
    std::vector<FireController*> controllers;
    for (int i = 0; i < 2; ++i) fires.push_back(world.scene.CreateGameObject("Fire" + std::to_string(i)));
    for (GameObject* fire : fires) {
        auto* c = fire->AddComponent<FireController>();
        // The list is complete before it is handed out, so each controller knows both fires, its
        // own included.
        c->foreObjects = fires;
        controllers.push_back(c);
    }
    GameObject* hose = world.scene.CreateGameObject("Extinguisher");
    hose->tag = "Extinguisher";
    auto* hoseZone = hose->AddComponent<BoxCollider>();
    GameObject* hand = world.scene.CreateGameObject("Hand");
    auto* handZone = hand->AddComponent<BoxCollider>();

    controllers[1]->OnTriggerEnter(*handZone);
    controllers[0]->OnTriggerEnter(*hoseZone);
    world.Seconds(1.0f);
    controllers[0]->OnTriggerEnter(*hoseZone);  // a second touch does not move the moment
    // This is 1.46 s after the first touch, and the next step makes 1.52 s. Had the second touch
    // restarted the delay, the fire would burn until 2.5 s.
    world.Seconds(0.46f);
    EXPECT_TRUE(fires[0]->activeSelf());
    world.Seconds(0.06f);
    EXPECT_FALSE(fires[0]->activeSelf());
    EXPECT_TRUE(fires[1]->activeSelf()) << "not touched by an extinguisher";

    Input::InjectKeyPress(Key::F);
    world.Frames(1);
    Input::EndFrame();
    EXPECT_TRUE(fires[0]->activeSelf());
    // Longer than the 1.5 s delay, so a countdown left over from the earlier touch would show here
    // by putting the fire out again.
    world.Seconds(2.0f);
    EXPECT_TRUE(fires[0]->activeSelf()) << "lit again, it burns until the next touch";
    // Input is shared by the whole test program, so the injected key is cleared before the next
    // test.
    Input::Reset();
}

}  // namespace
