// Which screen or running event blocks which timed activity, and when each comes back.
#include <map>
#include <set>
#include "EventsFixture.h"
#include "events/GameEventsInstruction.h"
#include "production/Farm.h"

namespace {
using namespace events_test;

struct WiredWorld : EventsWorld {
    GateOwner* trader = nullptr;
    GateOwner* powerCut = nullptr;
    GateOwner* coins = nullptr;
    GateOwner* boost = nullptr;
    Farm* farmA = nullptr;
    Farm* farmB = nullptr;
    std::unique_ptr<GameEventsInstruction> wiring;

    WiredWorld() {
        trader = scene.CreateGameObject("Trader")->AddComponent<GateOwner>();
        powerCut = scene.CreateGameObject("PowerCut")->AddComponent<GateOwner>();
        coins = scene.CreateGameObject("Coins")->AddComponent<GateOwner>();
        boost = scene.CreateGameObject("Boost")->AddComponent<GateOwner>();
        farmA = scene.CreateGameObject("FarmA")->AddComponent<Farm>();
        farmB = scene.CreateGameObject("FarmB")->AddComponent<Farm>();
        convert->Init(player, autoScreen);
        wiring = std::make_unique<GameEventsInstruction>(canvas, rain, Gate(trader), Gate(powerCut), convert,
                                                         std::vector<Building*>{farmA, farmB}, Gate(coins), Gate(boost),
                                                         player);
        wiring->CreateConections();
    }
    static GameEventsInstruction::Gate Gate(GateOwner* o) { return {o, &o->performer, &o->OnStopReward}; }

    // The activities blocked now, by their column names.
    std::set<std::string> Blocked() {
        std::set<std::string> out;
        const std::pair<const char*, const ConditionalPerformer*> gates[] =
            {{"cashRain", &rain->rewardPerformer},
             {"coins", &coins->performer},
             {"trader", &trader->performer},
             {"autoExchange", &convert->activatePerformer},
             {"boost", &boost->performer},
             {"powerCut", &powerCut->performer},
             {"progress", &player->allowProgressPerformer}};
        for (const auto& [name, gate] : gates)
            if (gate->IsBlocked()) out.insert(name);
        return out;
    }
};

using Set = std::set<std::string>;

// Each screen shown on its own blocks exactly its row of the wiring, and hiding it releases
// everything it holds by the hide (the trader and power-cut screens hold some until their event).
TEST(GameEventsInstruction, EachScreenBlocksItsRow) {
    struct Case {
        const char* screen;
        Set whileShown;
        Set afterHide;
    };
    const Case cases[] = {
        {"FarmUpgrade", {"cashRain", "autoExchange", "boost", "powerCut"}, {}},
        {"BankUpgrade", {"cashRain", "autoExchange", "powerCut"}, {}},
        {"WorkerUpgrade", {"cashRain", "autoExchange", "powerCut"}, {}},
        {"Decoration", {"cashRain", "autoExchange", "powerCut"}, {}},
        {"Trader", {"cashRain", "coins", "autoExchange", "boost", "powerCut"}, {"cashRain"}},
        {"PowerCut", {"cashRain", "coins", "trader", "autoExchange", "boost", "progress"}, {"cashRain", "boost"}},
        {"MiningBoost", {"cashRain", "coins", "autoExchange", "progress"}, {}},
        {"SuperCoin", {"cashRain", "autoExchange", "powerCut", "progress"}, {}},
        {"Settings", {"cashRain", "coins", "trader", "autoExchange", "boost", "powerCut", "progress"}, {}},
    };
    for (const Case& c : cases) {
        WiredWorld w;
        w.Screen(c.screen)->Show();
        EXPECT_EQ(w.Blocked(), c.whileShown) << c.screen;
        w.Screen(c.screen)->Hide();
        EXPECT_EQ(w.Blocked(), c.afterHide) << c.screen;
    }
}

TEST(GameEventsInstruction, TheCashRainWindowAndTheAutoExchangeBlockTheirColumns) {
    WiredWorld w;
    w.offer->Show(false, nullptr, nullptr, "");
    EXPECT_EQ(w.Blocked(), (Set{"coins", "trader", "autoExchange", "boost", "powerCut", "progress"}));
    // The offer panel gone, the window stays until the rain is over.
    w.offer->Hide();
    EXPECT_EQ(w.Blocked(), (Set{"coins", "trader", "autoExchange", "boost", "powerCut"}));
    w.rain->OnStop.Invoke();
    EXPECT_EQ(w.Blocked(), Set{});

    w.convert->OnStartConvert.Invoke();
    EXPECT_EQ(w.Blocked(), Set{"cashRain"});
    w.convert->OnStopConvert.Invoke();
    EXPECT_EQ(w.Blocked(), Set{});
}

TEST(GameEventsInstruction, AnActivityResumesTwoSecondsAfterItsLastBlocker) {
    WiredWorld w;
    w.Screen("FarmUpgrade")->Show();
    w.Screen("Settings")->Show();
    EXPECT_EQ(w.powerCut->stops, 1);  // the first blocker stops it, the second adds nothing
    w.Screen("FarmUpgrade")->Hide();
    w.Seconds(3);
    EXPECT_EQ(w.powerCut->allows, 0);  // the settings window still holds it
    w.Screen("Settings")->Hide();
    w.Seconds(1.9f);
    EXPECT_EQ(w.powerCut->allows, 0);
    EXPECT_FALSE(w.rain->IsCanStart());
    w.Seconds(0.2f);
    EXPECT_EQ(w.powerCut->allows, 1);
    EXPECT_TRUE(w.rain->IsCanStart());
    EXPECT_TRUE(w.player->IsCanFillProgress());
}

TEST(GameEventsInstruction, ABlockerArrivingInTheDelayCancelsTheResume) {
    WiredWorld w;
    w.Screen("BankUpgrade")->Show();
    w.Screen("BankUpgrade")->Hide();
    w.Seconds(1);
    w.Screen("Decoration")->Show();
    w.Seconds(3);
    EXPECT_FALSE(w.rain->IsCanStart());
    w.Screen("Decoration")->Hide();
    w.Seconds(2.1f);
    EXPECT_TRUE(w.rain->IsCanStart());
}

TEST(GameEventsInstruction, ARepeatedShowAddsOneCopyThatOneHideRemoves) {
    WiredWorld w;
    w.Screen("MiningBoost")->Show();
    w.Screen("MiningBoost")->Show();
    EXPECT_EQ(w.rain->rewardPerformer.ConditionsCount(), 1);
    w.Screen("MiningBoost")->Hide();
    EXPECT_EQ(w.Blocked(), Set{});
}

TEST(GameEventsInstruction, OverlappingTraderScreenAndCashRainHoldUntilBothAreOver) {
    WiredWorld w;
    w.Screen("Trader")->Show();
    w.offer->Show(false, nullptr, nullptr, "");
    w.Screen("Trader")->Hide();
    // Closing the trader screen does not release the power cut while it rains.
    EXPECT_TRUE(w.powerCut->performer.IsBlocked());
    w.Screen("PowerCut")->Show();
    w.Screen("PowerCut")->Hide();
    // Nor does the power-cut screen release the trader.
    EXPECT_TRUE(w.trader->performer.IsBlocked());
    EXPECT_TRUE(w.rain->rewardPerformer.IsBlocked());  // the trader holds it until its reward ends
    w.offer->Hide();
    w.rain->OnStop.Invoke();
    EXPECT_FALSE(w.powerCut->performer.IsBlocked());
    EXPECT_FALSE(w.trader->performer.IsBlocked());
    w.trader->OnStopReward.Invoke();
    w.powerCut->OnStopReward.Invoke();
    EXPECT_EQ(w.Blocked(), Set{});
}

TEST(GameEventsInstruction, EachFarmsBoostIsABlockerOfItsOwn) {
    WiredWorld w;
    w.farmA->OnActivateBoost.Invoke();
    w.farmB->OnActivateBoost.Invoke();
    EXPECT_EQ(w.rain->rewardPerformer.ConditionsNames(), (std::vector<std::string>{"FarmA", "FarmB"}));
    w.farmA->OnDeactivateBoost.Invoke();
    EXPECT_TRUE(w.rain->rewardPerformer.IsBlocked());
    w.farmB->OnDeactivateBoost.Invoke();
    EXPECT_FALSE(w.rain->rewardPerformer.IsBlocked());
}

// An upgrade screen open when the offer falls due: the offer comes 2 s after it closes.
TEST(GameEventsInstruction, AnOpenUpgradeScreenDelaysTheDueOfferUntilTwoSecondsAfterItCloses) {
    WiredWorld w;
    w.rain->StartTimer();
    w.Seconds(100);
    w.Screen("FarmUpgrade")->Show();
    w.Seconds(40);
    EXPECT_EQ(w.rain->CurrentState(), CashRainController::State::Due);
    EXPECT_FALSE(w.offer->IsShown());
    w.Screen("FarmUpgrade")->Hide();
    w.Seconds(1.9f);
    EXPECT_FALSE(w.offer->IsShown());
    w.Seconds(0.2f);
    EXPECT_TRUE(w.offer->IsShown());
    // Its window now holds the others until the rain is over.
    EXPECT_TRUE(w.convert->activatePerformer.IsBlocked());
    EXPECT_TRUE(w.powerCut->performer.IsBlocked());
}

}  // namespace
