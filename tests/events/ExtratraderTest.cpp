/*
 * Drives the visiting trader through its whole cycle in a simulated yard: waiting for the
 * cooldown, standing at a base with an offer, working after acceptance, then leaving and waiting
 * again. BuildTrader assembles the object by hand, and the TraderVisits fixture adds a farm, a
 * house and advertisements that answer at once. Tests then advance time and compare the state with
 * what is visible. Reward settings are global, so they are saved first, changed before the timer
 * starts and put back at the end. The last test checks the trader's cargo against the player's
 * saved wallet instead.
 */
#include <gtest/gtest.h>
#include "AdsAtOnce.h"
#include "EventsFixture.h"
#include "events/Extratrader.h"
#include "events/ExtratraderScreen.h"
#include "events/ExtratraderTriggerModule.h"
#include "platform/Time.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "workers/WorkerTestKit.h"

using worker_test::Yard;

namespace {

// A trader as the default world builds one, without its looks: a body, a stack, its two zones,
// its bases and its panel.
struct TraderParts {
    // The pointers refer to objects held by the scene, so the parts must not be used after the
    // scene is gone.
    Extratrader* trader = nullptr;
    ExtratraderScreen* screen = nullptr;
    GameObject* visual = nullptr;
    GameObject* offerZone = nullptr;
    GameObject* touch = nullptr;
    // Stays null when the trader is built without a walker.
    NavMeshAgent* agent = nullptr;
};

// Assembles the trader while its root is inactive and activates it last, so its components start
// with their references set. The caller still has to pass the farms, houses and screen through
// Init.
TraderParts BuildTrader(Scene& scene, std::vector<glm::vec3> bases, std::vector<Resource*> kinds, bool walker) {
    TraderParts t;
    GameObject* root = scene.CreateGameObject("Extratrader");
    root->SetActive(false);
    t.visual = scene.CreateGameObject("Visual", &root->transform());
    t.visual->SetActive(false);
    GameObject* stackGo = scene.CreateGameObject("Stack", &root->transform());
    stackGo->transform().SetLocalPosition({0, 0.6f, -0.4f});
    auto* stack = stackGo->AddComponent<MultiColumnJointStack>();
    stack->OffsetBetweenColumnItems = {0, 0.13f, 0};
    // The stack keeps this function and may call it after BuildTrader has returned, so the kinds
    // are captured by copy.
    stack->keepingColumn = [kinds](Scene& s, Transform* parent) {
        GameObject* go = s.CreateGameObject("Column", parent);
        // Inactive until its kinds and capacity are set, for the same reason as the root: the
        // column should not start up half configured.
        go->SetActive(false);
        auto* c = go->AddComponent<CryptoColumn>();
        c->targetResources = kinds;
        c->capacity = 100;
        go->SetActive(true);
        return go;
    };
    t.touch = scene.CreateGameObject("Touch", &root->transform());
    auto* box = t.touch->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1.0f, 1.6f, 1.0f});
    // Half the height of 1.6, so the box runs from 0 to 1.6 above the trader's origin instead of
    // being centred on it.
    box->SetCenter({0, 0.8f, 0});
    auto* touch = t.touch->AddComponent<SlaveTriggerModule>();
    t.offerZone = scene.CreateGameObject("OfferZone", &root->transform());
    auto* offerBox = t.offerZone->AddComponent<BoxCollider>();
    offerBox->SetIsTrigger(true);
    offerBox->SetSize({2.0f, 2.0f, 2.0f});
    auto* zone = t.offerZone->AddComponent<ExtratraderTriggerModule>();
    // The offer zone starts off; the trader turns it on when it stands and off again once the
    // offer is taken.
    t.offerZone->SetActive(false);
    if (walker) {
        t.agent = root->AddComponent<NavMeshAgent>();
        t.agent->radius = 0.35f;
        t.agent->acceleration = 30.0f;
        t.agent->angularSpeed = 720.0f;
        t.agent->SetEnabled(false);
    }
    t.trader = root->AddComponent<Extratrader>();
    // Null for a trader without a walker, which suits a test that needs no movement.
    t.trader->moveModule.navMeshAgent = t.agent;
    t.trader->triggerModule = touch;
    t.trader->extratraiderTriggerModule = zone;
    t.trader->visualModule.visual = t.visual;
    t.trader->stackModule = stack;
    t.trader->targetResources = kinds;
    t.trader->slaveSettings = SlaveSettings{4.0f, 0.1f, 0.1f, 0.1f, 0.2f, 4.0f};
    // The bases are separate scene objects, not children of the trader, so they stay in place when
    // it moves. An empty list is allowed and leaves the trader nowhere to stand.
    for (std::size_t i = 0; i < bases.size(); ++i) {
        GameObject* base = scene.CreateGameObject("Base" + std::to_string(i));
        base->transform().SetPosition(bases[i]);
        t.trader->traderBases.push_back(&base->transform());
    }
    t.trader->baseExtratrader = &root->transform();
    root->SetActive(true);

    GameObject* screenGo = scene.CreateGameObject("TraderScreen");
    t.screen = screenGo->AddComponent<ExtratraderScreen>();
    t.screen->Visual = scene.CreateGameObject("Visual", &screenGo->transform());
    t.screen->Visual->SetActive(false);
    return t;
}

// The values the tests found, put back after each.
struct SavedTraderSettings {
    // A copy by value, taken when this object is constructed. It must therefore exist before
    // SetTraderSettings runs, or it would save the test's own values.
    QVGameSettings::GameSettings::ExtraTrader before =
        ProjectServerInterface::GetGameSettings()->gameplaySettings.rewardVideos.extraTrader;
    // Done in a destructor so that it also happens when a failed ASSERT leaves the test early.
    ~SavedTraderSettings() {
        ProjectServerInterface::GetGameSettings()->gameplaySettings.rewardVideos.extraTrader = before;
    }
};

// Takes milliseconds, which the trader turns into seconds: 90000 and 8000 become an interval of 90
// and a working time of 8. Call it before StartTimer.
void SetTraderSettings(int cooldownMs, int durationMs) {
    auto& trader = ProjectServerInterface::GetGameSettings()->gameplaySettings.rewardVideos.extraTrader;
    trader.Cooldown = cooldownMs;
    trader.duration = durationMs;
}

// A yard with two farms, a worker house and the trader standing at one of two bases.
struct TraderVisits : ::testing::Test {
    // Declared first, so it saves the settings before SetUp changes them and restores them after
    // the yard is destroyed.
    SavedTraderSettings savedSettings;
    Yard yard;
    Farm* farm = nullptr;
    SlaveHouse* house = nullptr;
    TraderParts t;
    Extratrader* trader = nullptr;
    // Stands for whatever closes the trader's gate; a gate identifies its blockers by component,
    // so the same one must be used to add and to remove.
    Ref<Component> blocker;
    std::int64_t adsBefore = 0;

    void SetUp() override {
        AnswerAdsAtOnce();
        adsBefore = Umbrella::Ads().RequestCount();
        yard.driver.AddFrameHook([](float, float unscaled) { Umbrella::Ads().Update(unscaled); });
        SetTraderSettings(90000, 8000);
        yard.Floor({18, 18});
        farm = yard.MakeFarm("Farm", {-4, 0, 4}, yard.Bitcoin());
        house = yard.MakeHouse("House", {5, 0, -5}, 30);
        Yard::Buy(house);
        t = BuildTrader(yard.scene, {{0, 0, -6}, {-6, 0, -6}}, {yard.Bitcoin(), yard.Ethereum()}, true);
        trader = t.trader;
        trader->Init({farm}, {house}, t.screen);
        blocker = yard.scene.CreateGameObject("SettingsWindow")->AddComponent<PanelBase>();
        yard.Frames(1);
    }

    // Takes the offer as a visitor would, first the screen and then the move. The trader must be
    // standing. No player is passed, as the yard has none.
    void Accept() {
        trader->ShowScreen(nullptr);
        trader->StartMove();
    }
    // Steps one frame at a time, counting 30 frames to a second, and returns as soon as the
    // condition holds. A limit of 7 s gives 210 frames, with a last check after the final one. A
    // condition already true costs no frame.
    template <typename Pred>
    bool RunUntil(Pred done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done()) return true;
            yard.Frames(1);
        }
        return done();
    }
};

TEST_F(TraderVisits, EachVisitComesACooldownAfterTheStartAndAfterTheLastVisitEnded) {
    const float start = Time::time();
    trader->StartTimer();
    EXPECT_FLOAT_EQ(trader->rewardInterval, 90.0f);
    EXPECT_FLOAT_EQ(trader->rewardTime, 8.0f);
    EXPECT_EQ(trader->CurrentState(), Extratrader::State::Waiting);
    // Checks on both sides of the 90 s cooldown: still waiting at 89.8 s, standing by 90.1 s.
    yard.Seconds(89.8f);
    EXPECT_EQ(trader->CurrentState(), Extratrader::State::Waiting);
    EXPECT_FALSE(t.visual->activeSelf());
    yard.Seconds(0.3f);
    ASSERT_EQ(trader->CurrentState(), Extratrader::State::Standing);
    EXPECT_TRUE(t.visual->activeSelf());
    EXPECT_TRUE(t.offerZone->activeSelf());
    EXPECT_GE(Time::time() - start, 90.0f);

    // Declined: an interstitial, then gone at once, and the next visit a full cooldown later.
    trader->ShowScreen(nullptr);
    EXPECT_TRUE(t.screen->IsShown());
    trader->ShowInterstitial();
    // Gives the interstitial frames in which to end, since the trader leaves when it is over.
    yard.Frames(2);
    // Comparing the whole list also proves that a single interstitial was requested since the
    // baseline.
    EXPECT_EQ(AdRequestsSince(adsBefore, AdKind::Interstitial),
              std::vector<std::string>{"interstitial rv_extraTrader_lose_it"});
    ASSERT_EQ(trader->CurrentState(), Extratrader::State::Waiting);
    EXPECT_FALSE(t.visual->activeSelf());
    EXPECT_FALSE(t.screen->IsShown());
    const float gone = Time::time();
    // The tolerance covers the frames run between the trader's leaving and this reading.
    EXPECT_NEAR(trader->NextVisitAt() - gone, 90.0f, 0.1f);
    yard.Seconds(90.1f);
    ASSERT_EQ(trader->CurrentState(), Extratrader::State::Standing);

    // Accepted: it works its time, delivers what it carries, and the cooldown starts when it
    // has gone, not when it stopped working.
    yard.Lay(farm, yard.Bitcoin(), 6);
    Accept();
    EXPECT_EQ(trader->CurrentState(), Extratrader::State::Working);
    EXPECT_FALSE(t.offerZone->activeSelf());
    EXPECT_TRUE(t.touch->activeSelf());
    // The working time is 8 s and the limit adds a small margin. Two waits are needed because the
    // trader passes through another state, carrying its load to the house, before it is Waiting
    // again.
    ASSERT_TRUE(RunUntil([&] { return trader->CurrentState() != Extratrader::State::Working; }, 8.2f));
    ASSERT_TRUE(RunUntil([&] { return trader->CurrentState() == Extratrader::State::Waiting; }, 30.0f));
    EXPECT_EQ(trader->Carried(), 0);
    EXPECT_GT(trader->slaveBehaviorInstruction->Delivered(), 0);
    // The house was made without workers, so the trader is the one source of what lies in its
    // storage.
    EXPECT_EQ(Yard::Count(house->SlaveStorage()), trader->slaveBehaviorInstruction->Delivered());
    // Closer than the check after declining, because RunUntil stops within a frame of the change.
    EXPECT_NEAR(trader->NextVisitAt() - Time::time(), 90.0f, 0.05f);
    EXPECT_FALSE(t.touch->activeSelf());
    EXPECT_FALSE(t.visual->activeSelf());
}

TEST_F(TraderVisits, ABlockedTraderKeepsWorkingAndAStandingOneHidesUntilTheGateOpens) {
    // Time enough to see it work through being blocked and released.
    SetTraderSettings(90000, 20000);
    trader->StartTimer();
    yard.Seconds(90.1f);
    ASSERT_EQ(trader->CurrentState(), Extratrader::State::Standing);

    // Standing: a blocker hides it and its zone; 2 s after it has gone the trader stands again.
    trader->activatePerformer.AddCondition(*blocker);
    // No frame has run since the blocker was added, so this shows that the hiding is immediate.
    EXPECT_FALSE(t.visual->activeSelf());
    EXPECT_FALSE(t.offerZone->activeSelf());
    trader->activatePerformer.RemoveCondition(*blocker);
    // 1.9 s and then 0.2 s more bracket the gate's delay of 2 s.
    yard.Seconds(1.9f);
    EXPECT_FALSE(t.visual->activeSelf());
    yard.Seconds(0.2f);
    EXPECT_TRUE(t.visual->activeSelf());
    EXPECT_TRUE(t.offerZone->activeSelf());

    // Working: blocked, it stays in sight and goes on collecting and delivering.
    yard.Lay(farm, yard.Bitcoin(), 8);
    Accept();
    yard.Seconds(0.5f);
    trader->activatePerformer.AddCondition(*blocker);
    EXPECT_TRUE(t.visual->activeSelf());
    EXPECT_TRUE(t.touch->activeSelf());
    EXPECT_FALSE(t.offerZone->activeSelf());
    // At most 7.5 s of the 20 s of work have passed when this ends, so the state check that
    // follows cannot fail merely because the time ran out.
    ASSERT_TRUE(RunUntil([&] { return trader->slaveBehaviorInstruction->Delivered() > 0; }, 7.0f))
        << "a blocked trader delivers all the same";
    EXPECT_EQ(trader->CurrentState(), Extratrader::State::Working);
    EXPECT_TRUE(t.visual->activeSelf());
    // Released while it works: the offer zone stays off, the offer was taken.
    trader->activatePerformer.RemoveCondition(*blocker);
    // Longer than the gate's delay, so its allow callback has run by now. Work has lasted 9.6 s at
    // most, still inside the 20 s.
    yard.Seconds(2.1f);
    ASSERT_EQ(trader->CurrentState(), Extratrader::State::Working);
    EXPECT_TRUE(t.visual->activeSelf());
    EXPECT_FALSE(t.offerZone->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return trader->CurrentState() == Extratrader::State::Waiting; }, 30.0f));
    // Gone while blocked, it does not come back with the gate.
    trader->activatePerformer.AddCondition(*blocker);
    trader->activatePerformer.RemoveCondition(*blocker);
    // Waits past the 2 s delay; checking sooner would pass even if the gate were about to bring
    // the trader back.
    yard.Seconds(2.1f);
    EXPECT_FALSE(t.visual->activeSelf());
}

TEST_F(TraderVisits, WithNoBaseToStandAtAVisitIsSkippedAndTheNextOneWaited) {
    // Cleared after Init and before the timer starts, so the visit falls due with no place to go.
    trader->traderBases.clear();
    trader->StartTimer();
    yard.Seconds(90.1f);
    EXPECT_EQ(trader->CurrentState(), Extratrader::State::Waiting);
    EXPECT_FALSE(t.visual->activeSelf());
    // The visit fell due at 90 s and the next is counted from there. At 90.1 s about 89.9 s
    // remain, which shows the skipped visit was not retried at once.
    EXPECT_NEAR(trader->NextVisitAt() - Time::time(), 90.0f - 0.1f, 0.1f);
}

// What the trader carries when the game saves is the player's: it is counted into the wallet.
TEST(TraderCargo, WhatItCarriesIsCountedIntoTheSavedWallet) {
    // Declared before the world, so the settings are put back after everything that uses them is
    // destroyed.
    SavedTraderSettings savedSettings;
    events_test::EventsWorld w;
    SetTraderSettings(90000, 8000);
    TraderParts t = BuildTrader(w.scene, {{0, 0, 6}}, {w.Bitcoin(), w.Ethereum()}, false);
    // With no farms and no houses the trader can neither collect nor deliver, so its load is
    // exactly what the test gives it.
    t.trader->Init({}, {}, t.screen);
    w.Frames(1);
    // Brings the trader to its base directly, without running the cooldown.
    t.trader->Enable();
    // Here a real player is passed, unlike in Accept, because the cargo has to be counted for
    // someone.
    t.trader->ShowScreen(w.player);
    t.trader->StartMove();
    // Puts 3 and 2 coins on the trader without any collecting, as if a load were being restored.
    t.trader->slaveBehaviorInstruction->RestoreResources({{w.Bitcoin(), 3}, {w.Ethereum(), 2}}, t.trader->transform());
    // Looks a kind up in a list of counts and gives 0 when it is not listed, so an absent kind
    // fails the comparison instead of breaking the test.
    auto count = [](const std::vector<ResourceCount>& counts, Resource* kind) {
        for (const ResourceCount& c : counts)
            if (c.resource == kind) return c.count;
        return 0;
    };
    const int bitcoin = w.player->GetCount(w.Bitcoin());
    // Returns the amounts to be saved as a list of its own: a wallet of 10 bitcoin with 3 on the
    // trader would be listed as 13, while the wallet itself still reads 10.
    const std::vector<ResourceCount> saved = w.player->SettledResourceCounts();
    EXPECT_EQ(count(saved, w.Bitcoin()), bitcoin + 3);
    EXPECT_EQ(count(saved, w.Ethereum()), w.player->GetCount(w.Ethereum()) + 2);
    EXPECT_EQ(w.player->GetCount(w.Bitcoin()), bitcoin) << "the live wallet is untouched";
}

}  // namespace
