// The auto-exchange event: an offer some time after start and after each use; accepted, crypto the player
// picks up from a storage turns into dollars on the spot while the panel's bar drains.
#pragma once
#include "core/ConditionalPerformer.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/tween/Tween.h"
#include "screens/ProgressbarModule.h"

class GameObject;
class PanelBase;
class PlayerController;
class RewardPanel;

class AutoConvertEventController : public Component {
public:
    ~AutoConvertEventController() override;

    // Scene data.
    ConditionalPerformer activatePerformer;
    ProgressbarModule progressbarModule;
    Ref<GameObject> ButtonObj;
    Ref<GameObject> ProgressBarObj;
    // Seconds; from the settings, read once before the first offer.
    float StartDelay = 90.0f;
    float Duration = 30.0f;
    bool ConfigLoaded = false;

    Event<> OnStartConvert;
    Event<> OnStopConvert;

    void Init(PlayerController* player, PanelBase* rewardPanel);
    void LoadConfig();
    void StartActivateAutoConvertEvent(PlayerController* player);
    void ActivateAutoConvert(PlayerController* player);
    void DeactivateAutoConvert(PlayerController* player);
    void EnableScreen();
    void DisableScreen();

    bool IsActive() const { return _isActive; }
    bool IsRunning() const { return ActivateSequence.IsActive(); }
    bool IsCanShowScreen() const { return _isCanShowScreen; }
    // Game time of the next offer while its delay runs; negative otherwise.
    float NextOfferAt() const { return AutoConvertEventSequence.IsActive() ? _nextOfferAt : -1.0f; }
    // Game time the running event ends; negative when none runs.
    float EndsAt() const { return IsRunning() ? _endsAt : -1.0f; }
    RewardPanel* RewardScreen() const { return _rewardScreen.Get(); }

    void OnDestroy() override;

private:
    Routine OfferRoutine(Ref<PlayerController> player);
    void SetScreenObjectActive(bool isActive);

    Sequence AutoConvertEventSequence;
    Sequence ActivateSequence;
    Ref<RewardPanel> _rewardScreen;
    RoutineHandle _offerRoutine;
    bool _isActive = false;
    bool _isCanShowScreen = true;
    bool _isInit = false;
    float _nextOfferAt = 0;
    float _endsAt = 0;
};
