// The owner of the canvas: its panels, the joystick and the tutorial hint; hides the joystick while a panel is up.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class FixedJoystick;
class GameObject;
class PanelBase;

class CanvasController : public Component {
public:
    // Scene references. The panels are typed by their base until their owners' classes exist;
    // the owners read them back with their own type.
    Ref<FixedJoystick> joystick;
    Ref<PanelBase> farmUpgradeScreen;
    Ref<PanelBase> bankUpgradeScreen;
    Ref<PanelBase> slaveStorageUpgradeScreen;
    Ref<PanelBase> decorationWindow;
    Ref<PanelBase> selectGenderScreen;
    Ref<GameObject> infinityTutorial;
    Ref<PanelBase> superCoinRewardScreen;
    Ref<PanelBase> startCahshRainScreen;
    Ref<PanelBase> cahsRainProcess;
    Ref<PanelBase> endCashRainSreen;
    Ref<PanelBase> extratraderScreen;
    Ref<PanelBase> electricityProblemScreen;
    Ref<PanelBase> miningBoostScreen;
    Ref<PanelBase> autoConvertScreen;
    Ref<PanelBase> settingWindow;
    // The trader screen's "countdown started" event: the joystick comes back while it counts.
    Event<>* extratraderOnStartTimer = nullptr;

    // Raised whenever a watched panel is shown.
    Event<> OnShowAnyScreen;

    static CanvasController* Instance() { return _instance.Get(); }

    FixedJoystick* Joystick() const { return joystick.Get(); }
    PanelBase* FarmUpgradeScreen() const { return farmUpgradeScreen.Get(); }
    PanelBase* BankUpgradeScreen() const { return bankUpgradeScreen.Get(); }
    PanelBase* SlaveStorageUpgradeScreen() const { return slaveStorageUpgradeScreen.Get(); }
    PanelBase* DecorationWindow() const { return decorationWindow.Get(); }
    PanelBase* SelectGenderScreen() const { return selectGenderScreen.Get(); }
    PanelBase* SuperCoinRewardScreen() const { return superCoinRewardScreen.Get(); }
    PanelBase* StartCahshRainScreen() const { return startCahshRainScreen.Get(); }
    PanelBase* CahsRainProcess() const { return cahsRainProcess.Get(); }
    PanelBase* EndCashRainSreen() const { return endCashRainSreen.Get(); }
    PanelBase* ExtratraderScreen() const { return extratraderScreen.Get(); }
    PanelBase* ElectricityProblemScreen() const { return electricityProblemScreen.Get(); }
    PanelBase* MiningBoostScreen() const { return miningBoostScreen.Get(); }
    PanelBase* AutoConvertScreen() const { return autoConvertScreen.Get(); }
    PanelBase* SettingWindow() const { return settingWindow.Get(); }

    void ShowAnyScreen();
    void HideAnyScreen();
    void DisableTutorial();

    // Hides the joystick while this panel is shown and brings it back when it hides.
    // Start does this for the watched panels of the scene; a panel made later registers here.
    void WatchPanel(PanelBase* panel);

    // Registers the single instance, or removes a second controller.
    void Awake() override;
    // Wires the joystick, the watched panels and the trader's countdown (the scene has set them by now).
    void Start() override;
    void OnDestroy() override;

private:
    static inline Ref<CanvasController> _instance;
    bool _wired = false;
};
