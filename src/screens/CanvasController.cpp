/*
 * Ties the canvas panels to the joystick through events: a watched panel's OnShow hides the
 * joystick and raises OnShowAnyScreen, and its OnHide brings the joystick back. Awake claims the
 * single instance, and Start then subscribes the handlers.
 */
#include "screens/CanvasController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "screens/PanelBase.h"

void CanvasController::Awake() {
    if (CanvasController* other = _instance.Get(); other && other != this) {
        scene().Destroy(&gameObject());
        return;
    }
    _instance = this;
}

void CanvasController::Start() {
    // A duplicate that still reaches Start must not wire the panels, and _wired keeps a second
    // call from subscribing every handler twice.
    if (_instance.Get() != this || _wired) return;
    _wired = true;
    // Handlers go through the instance's handle: the controller may go before the others do.
    Ref<CanvasController> self(this);
    if (FixedJoystick* j = joystick.Get())
        j->OnFirstTouch += [self] {
            if (CanvasController* c = self.Get()) c->DisableTutorial();
        };
    // cahsRainProcess, autoConvertScreen and settingWindow are not in this list, so showing them
    // leaves the joystick alone unless they are passed to WatchPanel separately.
    for (PanelBase* p :
         {decorationWindow.Get(), farmUpgradeScreen.Get(), bankUpgradeScreen.Get(), slaveStorageUpgradeScreen.Get(),
          superCoinRewardScreen.Get(), selectGenderScreen.Get(), startCahshRainScreen.Get(), endCashRainSreen.Get(),
          extratraderScreen.Get(), electricityProblemScreen.Get(), miningBoostScreen.Get()})
        WatchPanel(p);
    // The pointer is read once, here; an event assigned after Start is not picked up.
    if (extratraderOnStartTimer)
        *extratraderOnStartTimer += [self] {
            if (CanvasController* c = self.Get()) c->HideAnyScreen();
        };
}

void CanvasController::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

void CanvasController::WatchPanel(PanelBase* panel) {
    // Null is accepted for a panel the scene leaves out. Watched panels are not recorded, so
    // register each one once.
    if (!panel) return;
    Ref<CanvasController> self(this);
    panel->OnShow += [self] {
        if (CanvasController* c = self.Get()) c->ShowAnyScreen();
    };
    panel->OnHide += [self] {
        if (CanvasController* c = self.Get()) c->HideAnyScreen();
    };
}

void CanvasController::ShowAnyScreen() {
    // Hiding the joystick releases a held finger, which stops the walk.
    if (FixedJoystick* j = joystick.Get()) j->SetActive(false);
    OnShowAnyScreen.Invoke();
}

void CanvasController::HideAnyScreen() {
    if (FixedJoystick* j = joystick.Get()) j->SetActive(true);
}

void CanvasController::DisableTutorial() {
    if (GameObject* t = infinityTutorial.Get()) t->SetActive(false);
}
