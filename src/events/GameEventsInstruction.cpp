/*
 * Sets up which panel or running event holds back which timed activity, by subscriptions rather
 * than polling. CreateConections fetches the panels, describes each activity as a Gate and hands
 * start and end events to Block, which has Wire subscribe one handler that adds a blocker and one
 * that removes it. A blocker is identified by its component, so several screens can hold one gate
 * and each lifts its own hold. An absent panel, controller or event drops the subscriptions that
 * need it. Farms and worker houses also get handlers that switch their coins and workers directly.
 */
#include "events/GameEventsInstruction.h"
#include <functional>
#include "core/ConditionalPerformer.h"
#include "events/CashRainController.h"
#include "player/PlayerController.h"
#include "production/AutoConvertEventController.h"
#include "production/Farm.h"
#include "screens/CanvasController.h"
#include "screens/PanelBase.h"
#include "workers/SlaveHouse.h"
#include "world/Building.h"

namespace {

using Gate = GameEventsInstruction::Gate;

// An absent panel gives a null event, which Wire takes as nothing to subscribe to, so the long
// list of pairs below needs no checks of its own.
Event<>* Shown(PanelBase* panel) { return panel ? &panel->OnShow : nullptr; }
Event<>* Hidden(PanelBase* panel) { return panel ? &panel->OnHide : nullptr; }

// Add (or remove) blocker on gate whenever source is raised; nothing when either is absent.
void Wire(Event<>* source, const Gate& gate, Component* blocker, bool add) {
    if (!source || !gate.performer || !blocker) return;
    // The handler may run long after this call, so it keeps Refs and tests both again each time.
    // The performer stays a raw pointer and is touched only once the owner proves alive, so a
    // gate's owner must be the object that holds its performer.
    Ref<Component> owner = gate.owner;
    ConditionalPerformer* performer = gate.performer;
    Ref<Component> b(blocker);
    *source += [owner, performer, b, add] {
        const Component* who = b.Get();
        if (!owner || !who) return;
        if (add) performer->AddCondition(*who);
        else performer->RemoveCondition(*who);
    };
}

// Both ends name the same blocker, because removal goes by that component. They are wired
// separately: if from exists and until is null, the blocker is added with nothing here to take it
// off, so a caller must supply both.
void Block(Event<>* from, Event<>* until, const Gate& gate, Component* blocker) {
    Wire(from, gate, blocker, true);
    Wire(until, gate, blocker, false);
}

}  // namespace

GameEventsInstruction::GameEventsInstruction(CanvasController* canvasController, CashRainController* cashRainController,
                                             Gate extratrader, Gate ElectricityEventController,
                                             AutoConvertEventController* AutoConvertController,
                                             std::vector<Building*> allBuildings, Gate SupercoinsSpawner,
                                             Gate FarmBoostController, PlayerController* playerController)
    : canvasController(canvasController),
      cashRainController(cashRainController),
      extratrader(std::move(extratrader)),
      ElectricityEventController(std::move(ElectricityEventController)),
      AutoConvertController(AutoConvertController),
      allBuildings(std::move(allBuildings)),
      SupercoinsSpawner(std::move(SupercoinsSpawner)),
      FarmBoostController(std::move(FarmBoostController)),
      playerController(playerController) {}

// A second call would subscribe every handler again. The handlers hold copies and not this, so
// they do not need this object to stay alive. Without a canvas nothing is wired, not even the farm
// and house reactions.
void GameEventsInstruction::CreateConections() {
    CanvasController* c = canvasController;
    if (!c) return;
    PanelBase* farmUpgradeScreen = c->FarmUpgradeScreen();
    PanelBase* bankUpgradeScreen = c->BankUpgradeScreen();
    PanelBase* slaveStorageUpgradeScreen = c->SlaveStorageUpgradeScreen();
    PanelBase* decorationWindow = c->DecorationWindow();
    PanelBase* extratraderScreen = c->ExtratraderScreen();
    PanelBase* electricityProblemScreen = c->ElectricityProblemScreen();
    PanelBase* miningBoostScreen = c->MiningBoostScreen();
    PanelBase* superCoinRewardScreen = c->SuperCoinRewardScreen();
    PanelBase* settingWindow = c->SettingWindow();
    PanelBase* startCahshRainScreen = c->StartCahshRainScreen();

    CashRainController* rain = cashRainController;
    AutoConvertEventController* convert = AutoConvertController;
    // A missing controller yields a gate with a null performer, which Wire skips. OnStopReward
    // stays null in these three gates because no pair below reads it from them.
    const Gate reward{rain, rain ? &rain->rewardPerformer : nullptr, nullptr};
    const Gate autoExchange{convert, convert ? &convert->activatePerformer : nullptr, nullptr};
    const Gate progress{playerController, playerController ? &playerController->allowProgressPerformer : nullptr,
                        nullptr};
    const Gate& generate = SupercoinsSpawner;
    const Gate& trader = extratrader;
    const Gate& boost = FarmBoostController;
    const Gate& powerCut = ElectricityEventController;
    // The cash-rain window opens with the offer panel's OnShow and closes with the controller's
    // OnStop, so the panel hiding does not end it.
    Event<>* rainStop = rain ? &rain->OnStop : nullptr;
    Event<>* rainShown = Shown(startCahshRainScreen);

    // The cash-rain offer.
    Block(Shown(farmUpgradeScreen), Hidden(farmUpgradeScreen), reward, farmUpgradeScreen);
    Block(Shown(bankUpgradeScreen), Hidden(bankUpgradeScreen), reward, bankUpgradeScreen);
    Block(Shown(slaveStorageUpgradeScreen), Hidden(slaveStorageUpgradeScreen), reward, slaveStorageUpgradeScreen);
    Block(Shown(decorationWindow), Hidden(decorationWindow), reward, decorationWindow);
    // For the trader and the power cut the hold ends at OnStopReward instead of the panel's
    // OnHide: closing the panel alone does not release the cash-rain offer.
    Block(Shown(extratraderScreen), trader.OnStopReward, reward, extratraderScreen);
    Block(Shown(electricityProblemScreen), powerCut.OnStopReward, reward, electricityProblemScreen);
    // No panel takes part here; the running conversion is the blocker, from its start event to its
    // stop event.
    Block(convert ? &convert->OnStartConvert : nullptr, convert ? &convert->OnStopConvert : nullptr, reward, convert);
    Block(Shown(miningBoostScreen), Hidden(miningBoostScreen), reward, miningBoostScreen);
    Block(Shown(superCoinRewardScreen), Hidden(superCoinRewardScreen), reward, superCoinRewardScreen);
    Block(Shown(settingWindow), Hidden(settingWindow), reward, settingWindow);
    // Special coins wait out the cash-rain window.
    Block(rainShown, rainStop, generate, rain);
    // Each farm's boost is a blocker of its own, and its special coin hides during the cash-rain
    // window.
    for (Building* b : allBuildings)
        if (auto* farm = dynamic_cast<Farm*>(b)) {
            // With two farms boosted at once, the end of the first removes that farm's blocker and
            // the second still holds the offer back.
            Block(&farm->OnActivateBoost, &farm->OnDeactivateBoost, reward, farm);
            // Buildings can be gone by the time the rain events fire, so the handlers look the
            // farm up through a Ref.
            Ref<Farm> f(farm);
            if (rainShown)
                *rainShown += [f] {
                    if (Farm* x = f.Get()) x->SetActiveSuperCoin(false);
                };
            if (rainStop)
                *rainStop += [f] {
                    if (Farm* x = f.Get()) x->SetActiveSuperCoin(true);
                };
        }
    // Worker houses hide their workers during the cash-rain window: the rain is the player's alone.
    for (Building* b : allBuildings) {
        auto* house = dynamic_cast<SlaveHouse*>(b);
        // Both events are required, so workers are never hidden without a handler that brings them
        // back.
        if (!house || !rainShown || !rainStop) continue;
        Ref<SlaveHouse> h(house);
        *rainShown += [h] {
            if (SlaveHouse* x = h.Get()) x->SetActiveSlaves(false);
        };
        *rainStop += [h] {
            if (SlaveHouse* x = h.Get()) x->SetActiveSlaves(true);
        };
    }
    // The trader.
    Block(rainShown, rainStop, trader, rain);
    Block(Shown(settingWindow), Hidden(settingWindow), trader, settingWindow);
    // The auto-exchange offer.
    Block(rainShown, rainStop, autoExchange, rain);
    Block(Shown(settingWindow), Hidden(settingWindow), autoExchange, settingWindow);
    // Special coins.
    Block(Shown(electricityProblemScreen), Hidden(electricityProblemScreen), generate, electricityProblemScreen);
    Block(Shown(settingWindow), Hidden(settingWindow), generate, settingWindow);
    // Special coins wait only while the trader's panel is up, unlike the cash-rain offer, which
    // waits for OnStopReward.
    Block(Shown(extratraderScreen), Hidden(extratraderScreen), generate, extratraderScreen);
    Block(Shown(miningBoostScreen), Hidden(miningBoostScreen), generate, miningBoostScreen);
    // The gate here is autoExchange, not generate as in the pairs above.
    Block(Shown(superCoinRewardScreen), Hidden(superCoinRewardScreen), autoExchange, superCoinRewardScreen);
    // The mining boost.
    Block(Shown(farmUpgradeScreen), Hidden(farmUpgradeScreen), boost, farmUpgradeScreen);
    Block(Shown(settingWindow), Hidden(settingWindow), boost, settingWindow);
    // Like the cash-rain offer, the boost waits for the power cut's OnStopReward; special coins,
    // the trader and the auto-exchange are let go when the panel hides.
    Block(Shown(electricityProblemScreen), powerCut.OnStopReward, boost, electricityProblemScreen);
    Block(Shown(extratraderScreen), Hidden(extratraderScreen), boost, extratraderScreen);
    Block(rainShown, rainStop, boost, rain);
    // This pair holds the auto-exchange and the next one the trader, not the boost.
    Block(Shown(miningBoostScreen), Hidden(miningBoostScreen), autoExchange, miningBoostScreen);
    Block(Shown(electricityProblemScreen), Hidden(electricityProblemScreen), trader, electricityProblemScreen);
    // The auto-exchange offer, the other screens.
    for (PanelBase* screen : {extratraderScreen, farmUpgradeScreen, bankUpgradeScreen, slaveStorageUpgradeScreen,
                              decorationWindow, electricityProblemScreen})
        Block(Shown(screen), Hidden(screen), autoExchange, screen);
    // The power-cut offer.
    for (PanelBase* screen : {farmUpgradeScreen, settingWindow, bankUpgradeScreen, slaveStorageUpgradeScreen,
                              decorationWindow, superCoinRewardScreen, extratraderScreen})
        Block(Shown(screen), Hidden(screen), powerCut, screen);
    // The blocker is the rain controller, since its OnStop ends the hold. The head bar below uses
    // the offer panel itself and is freed as soon as that hides.
    Block(rainShown, rainStop, powerCut, rain);
    // The head bar.
    for (PanelBase* screen :
         {startCahshRainScreen, settingWindow, electricityProblemScreen, superCoinRewardScreen, miningBoostScreen})
        Block(Shown(screen), Hidden(screen), progress, screen);
}
