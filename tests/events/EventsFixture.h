// A headless world for the timed events: the real player, a canvas with the event panels, the cash rain
// and the auto-exchange controllers, advertisements that end at once.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "AdsAtOnce.h"
#include "events/CahsRainProcess.h"
#include "events/CashRainController.h"
#include "events/EndCashRainSreen.h"
#include "events/StartCahshRainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CanvasMoneyVisual.h"
#include "player/PlayerFixture.h"
#include "production/AutoConvertEventController.h"
#include "screens/CanvasController.h"
#include "screens/ProgressbarModule.h"
#include "screens/Reward.h"

namespace events_test {

// A gate owner the wiring knows only by its gate (the trader, the power cut, ...).
class GateOwner : public Component {
public:
    // Tests hand the wiring a pointer to this gate, so the owner has to stay in the scene as long
    // as the wiring is used.
    ConditionalPerformer performer;
    // Invoked by hand to end the owner's reward. Hiding the trader screen, for instance, still
    // leaves the cash rain blocked until this event comes.
    Event<> OnStopReward;
    // How often the gate ran each callback. A second blocker on a gate already blocked adds no
    // stop, and an allow comes two seconds after the last blocker leaves.
    int stops = 0, allows = 0;
    void Awake() override {
        // The allow callback comes first and the stop callback second. Both have the same shape,
        // so swapping them would still compile and exchange the two counts.
        performer.Init([this] { ++allows; }, [this] { ++stops; }, "");
    }
};

struct EventsWorld : PlayerWorld {
    CanvasController* canvas = nullptr;
    StartCahshRainScreen* offer = nullptr;
    CahsRainProcess* process = nullptr;
    EndCashRainSreen* result = nullptr;
    RewardPanel* autoScreen = nullptr;
    CashRainController* rain = nullptr;
    AutoConvertEventController* convert = nullptr;
    GameObject* autoButton = nullptr;
    GameObject* autoBar = nullptr;

    EventsWorld() {
        AnswerAdsAtOnce();
        // The advertisement service is shared between tests, so this world remembers where its own
        // requests begin.
        adsBefore = Umbrella::Ads().RequestCount();
        // Advertisements advance on unscaled time, which lets them end even while the game's time
        // scale is zero.
        driver.AddFrameHook([](float, float unscaled) { Umbrella::Ads().Update(unscaled); });
        // Written in milliseconds, while the controllers count in seconds: a cash rain cooldown of
        // 120000 puts the first offer 120 s after play starts.
        auto& videos = ProjectServerInterface::GetGameSettings()->gameplaySettings.rewardVideos;
        videos.cashRain.cooldown = 120000;
        videos.cashRain.duration = 15000;
        videos.autoExchanger.Cooldown = 60000;
        videos.autoExchanger.duration = 30000;

        GameObject* canvasGo = scene.CreateGameObject("EventCanvas");
        // Kept inactive until the panels below are assigned, so that the controller becomes active
        // with its fields filled.
        canvasGo->SetActive(false);
        canvas = canvasGo->AddComponent<CanvasController>();
        // A joystick of its own: the player world's sits on the canvas that holds the counters.
        canvas->joystick =
            scene.CreateGameObject("EventJoystick", &canvasGo->transform())->AddComponent<FixedJoystick>();
        offer = Panel<StartCahshRainScreen>("Offer", AdType::cash_rain, true);
        process = scene.CreateGameObject("Process")->AddComponent<CahsRainProcess>();
        result = Panel<EndCashRainSreen>("Result", AdType::cash_rain_x3, true);
        // Builds a bare note in code under the parent it is given, enough for the result screen to
        // have something to spawn.
        result->flyMoneyModule.canvasMoneyVisual = [](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Note", parent);
            go->AddComponent<CanvasMoneyVisual>();
            return go;
        };
        result->flyMoneyModule.spawnInterval = 0.05f;
        autoScreen = Panel<RewardPanel>("AutoConvert", AdType::auto_exchange, false);
        canvas->startCahshRainScreen = offer;
        canvas->cahsRainProcess = process;
        canvas->endCashRainSreen = result;
        canvas->autoConvertScreen = autoScreen;
        for (const char* name : {"FarmUpgrade", "BankUpgrade", "WorkerUpgrade", "Decoration", "Trader", "PowerCut",
                                 "MiningBoost", "SuperCoin", "Settings"})
            screens[name] = scene.CreateGameObject(name)->AddComponent<PanelBase>();
        // The keys are the tests' own words and differ from some fields: WorkerUpgrade is the
        // slave storage screen and PowerCut the electricity problem screen.
        canvas->farmUpgradeScreen = screens["FarmUpgrade"];
        canvas->bankUpgradeScreen = screens["BankUpgrade"];
        canvas->slaveStorageUpgradeScreen = screens["WorkerUpgrade"];
        canvas->decorationWindow = screens["Decoration"];
        canvas->extratraderScreen = screens["Trader"];
        canvas->electricityProblemScreen = screens["PowerCut"];
        canvas->miningBoostScreen = screens["MiningBoost"];
        canvas->superCoinRewardScreen = screens["SuperCoin"];
        canvas->settingWindow = screens["Settings"];
        canvasGo->SetActive(true);

        rain = scene.CreateGameObject("CashRain")->AddComponent<CashRainController>();
        // The rain gets its player and canvas here, once the canvas is complete. The auto-exchange
        // gets no Init in this constructor; a test that needs it calls that itself, as WiredWorld
        // does.
        rain->Init(player, canvas);
        GameObject* convertGo = scene.CreateGameObject("AutoConvert");
        convert = convertGo->AddComponent<AutoConvertEventController>();
        autoButton = scene.CreateGameObject("Button", &convertGo->transform());
        autoBar = scene.CreateGameObject("Bar", &convertGo->transform());
        convert->ButtonObj = autoButton;
        convert->ProgressBarObj = autoBar;
        convert->progressbarModule.image = autoBar->AddComponent<Image>();
        Frames(1);
    }

    // Builds a reward panel with its buttons and texts as children. P must have the reward, apply
    // and deny fields; with deny false the deny fields stay as P initialises them.
    template <class P>
    P* Panel(const std::string& name, AdType type, bool deny) {
        GameObject* go = scene.CreateGameObject(name);
        auto* reward = go->AddComponent<Reward>();
        reward->Type = type;
        P* panel = go->AddComponent<P>();
        panel->_reward = reward;
        panel->ApplyButton = scene.CreateGameObject("Apply", &go->transform())->AddComponent<Button>();
        panel->ApplyRewardText = scene.CreateGameObject("ApplyText", &go->transform())->AddComponent<Text>();
        if (deny) {
            panel->DenyButton = scene.CreateGameObject("Deny", &go->transform())->AddComponent<Button>();
            panel->DenyRewardText = scene.CreateGameObject("DenyText", &go->transform())->AddComponent<Text>();
        }
        return panel;
    }

    // Uses at, so a misspelt name throws instead of adding a null panel to the map.
    PanelBase* Screen(const std::string& name) { return screens.at(name); }
    int Wallet() { return player->GetCount(Dollar()); }
    std::map<std::string, PanelBase*> screens;
    std::int64_t adsBefore = 0;
};

}  // namespace events_test
