/*
 * Runs a repeating cycle of wait, offer and event. StartActivateAutoConvertEvent times the wait,
 * OfferRoutine shows the panel, and accepting starts ActivateAutoConvert for Duration seconds,
 * after which DeactivateAutoConvert begins the next wait. AutoConvertEventSequence times the wait
 * and ActivateSequence the event. Separately, activatePerformer opens and closes the gate
 * _isCanShowScreen, which decides whether the panel may be seen.
 */
#include "production/AutoConvertEventController.h"
#include "core/Extansions.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "screens/RewardPanel.h"
#include "upgrades/ProjectGameSettings.h"

AutoConvertEventController::~AutoConvertEventController() {
    Extansions::SafeKill(AutoConvertEventSequence);
    Extansions::SafeKill(ActivateSequence);
}

void AutoConvertEventController::OnDestroy() {
    Extansions::SafeKill(AutoConvertEventSequence);
    Extansions::SafeKill(ActivateSequence);
}

void AutoConvertEventController::Init(PlayerController* player, PanelBase* rewardPanel) {
    // Play may start more than once in a run (a look changed): one clock, one gate.
    if (_isInit) return;
    _isInit = true;
    // Null for any other kind of panel; OfferRoutine then ends without an offer.
    _rewardScreen = dynamic_cast<RewardPanel*>(rewardPanel);
    StartActivateAutoConvertEvent(player);
    activatePerformer.Init([this] { EnableScreen(); }, [this] { DisableScreen(); }, gameObject().name);
}

// Without settings the present delays stay, and ConfigLoaded is set all the same, so the next
// cycle doesn't read again.
void AutoConvertEventController::LoadConfig() {
    if (ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings()) {
        const auto& a = settings->gameplaySettings.rewardVideos.autoExchanger;
        StartDelay = a.CooldownSeconds();
        Duration = a.DurationSeconds();
    }
    ConfigLoaded = true;
}

void AutoConvertEventController::StartActivateAutoConvertEvent(PlayerController* player) {
    if (!ConfigLoaded) LoadConfig();
    // Ends a wait still running, so only one offer is ever being timed.
    Extansions::SafeKill(AutoConvertEventSequence);
    // At game time 10 with a delay of 90, the next offer is due at 100.
    _nextOfferAt = Time::time() + StartDelay;
    Ref<AutoConvertEventController> self(this);
    Ref<PlayerController> p(player);
    AutoConvertEventSequence = Tweens::Sequence().AppendInterval(StartDelay).AppendCallback([self, p] {
        AutoConvertEventController* c = self.Get();
        if (!c) return;
        if (GameObject* b = c->ButtonObj.Get()) b->SetActive(true);
        if (GameObject* bar = c->ProgressBarObj.Get()) bar->SetActive(false);
        // An earlier routine may still be waiting for the gate; left running, it would show the
        // panel a second time.
        if (c->_offerRoutine) c->StopRoutine(c->_offerRoutine);
        c->_offerRoutine = c->StartRoutine([c, p]() -> Routine { return c->OfferRoutine(p); });
    });
}

Routine AutoConvertEventController::OfferRoutine(Ref<PlayerController> player) {
    while (!_isCanShowScreen) co_await NextFrame();
    // Set once the gate is open and kept through the event, so EnableScreen knows there is a panel
    // to bring back.
    _isActive = true;
    RewardPanel* screen = _rewardScreen.Get();
    if (!screen) co_return;
    SetScreenObjectActive(true);
    Ref<AutoConvertEventController> self(this);
    screen->Show(
        [self, player] {
            AutoConvertEventController* c = self.Get();
            // A second video watched while the event runs starts no second event.
            if (!c || c->IsRunning()) return;
            c->ActivateAutoConvert(player.Get());
            Extansions::SafeKill(c->ActivateSequence);
            // Accepted at game time 200 with a Duration of 30, the event ends at 230.
            c->_endsAt = Time::time() + c->Duration;
            // While this sequence is active IsRunning is true, which is what turns a second
            // acceptance away.
            c->ActivateSequence = Tweens::Sequence().AppendInterval(c->Duration).AppendCallback([self, player] {
                AutoConvertEventController* cc = self.Get();
                if (!cc) return;
                if (RewardPanel* s = cc->_rewardScreen.Get()) s->Hide();
                cc->DeactivateAutoConvert(player.Get());
            });
        },
        nullptr, "", "", false, true, "");
}

void AutoConvertEventController::ActivateAutoConvert(PlayerController* player) {
    OnStartConvert.Invoke();
    if (GameObject* b = ButtonObj.Get()) b->SetActive(false);
    if (GameObject* bar = ProgressBarObj.Get()) bar->SetActive(true);
    if (player) player->SetResourceAutoConvert(true);
    progressbarModule.Init(1, 0, 1);
    // Drains over the same Duration as the event, quickly at first and slower toward the end
    // because of the easing.
    progressbarModule.SetValue(0, Duration, Ease::OutQuad, false);
}

void AutoConvertEventController::DeactivateAutoConvert(PlayerController* player) {
    OnStopConvert.Invoke();
    _isActive = false;
    if (player) player->SetResourceAutoConvert(false);
    // The next wait counts from the end of the event: ended at 230 with a delay of 90, the new
    // offer is due at 320.
    StartActivateAutoConvertEvent(player);
}

void AutoConvertEventController::SetScreenObjectActive(bool isActive) {
    if (RewardPanel* s = _rewardScreen.Get()) s->gameObject().SetActive(isActive);
}

// Brings the panel back only during an offer or event; an OfferRoutine still waiting sees the flag
// by itself on its next frame.
void AutoConvertEventController::EnableScreen() {
    _isCanShowScreen = true;
    if (_isActive) SetScreenObjectActive(true);
}

// Only hides the panel: the wait and the event keep their timers, so a running event can end while
// hidden.
void AutoConvertEventController::DisableScreen() {
    _isCanShowScreen = false;
    SetScreenObjectActive(false);
}
