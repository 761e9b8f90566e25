// The cash rain: after a cooldown the bonus is offered; accepted, the player surfs with a separate stack while
// money falls, and the amount collected (×multCoef after an advertisement) flies to the wallet.
#pragma once
#include <vector>
#include "core/ConditionalPerformer.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/tween/Tween.h"

class CahsRainProcess;
class CanvasController;
class CashRainMoney;
class EndCashRainSreen;
class FixedJoystick;
class PlayerController;
class Resource;
class StartCahshRainScreen;

class CashRainController : public Component {
public:
    enum class State { Waiting, Due, Offered, Raining, Result, Paying, Over };

    ~CashRainController() override;

    // Scene data.
    ConditionalPerformer rewardPerformer;
    // Seconds; replaced by the settings at the first StartTimer.
    float rewardInterval = 120.0f;
    float rewardTime = 15.0f;
    std::vector<Ref<CashRainMoney>> cashRainMoney;
    int multCoef = 3;

    Event<> OnStart;
    // The event is over, whichever way it ended.
    Event<> OnStop;
    bool ConfigLoaded = false;

    bool IsActive() const { return _isActive; }
    State CurrentState() const { return _state; }
    bool IsCanStart() const { return _isCanStart; }
    // Game time of the next offer while the cooldown runs; negative otherwise.
    float NextOfferAt() const { return _state == State::Waiting && _timerRunning ? _nextOfferAt : -1.0f; }
    // Units the payout still owes the player (counted as held by a save).
    int OwedUnits() const { return _owedUnits; }
    int Award() const { return _award; }
    // Whether the offer on show (or the last one) asks for an advertisement.
    bool OfferIsPlayReward() const { return _isPlayReward; }

    void Init(PlayerController* player, CanvasController* canvas);
    void StartTimer();
    void AllowStart() { _isCanStart = true; }
    void DisallowStart() { _isCanStart = false; }
    // Marks the event due and offers it as soon as nothing blocks it.
    void ShowStartRewardScreen(bool isPlayReward);

    void StartReward();
    void EndRewardGame();
    void CollectMoney(int count);
    void UpdateText(int spentCount);
    void AddResourceInPlayer(int count);
    void EndFlyMoneyAnimation();
    void ShowStartInterstitial();
    void ShowEndInterstitial(int award);
    void EndReward();

    void OnDestroy() override;
    // Development aid: key R offers a cash rain now and accepts it, as a tap on the free button would.
    void Update() override;

private:
    Routine ShowStartRewardScreenRoutine(bool isPlayReward);
    // The result panel's buttons are one choice: the first one made wins.
    bool TakeResultChoice();

    Ref<PlayerController> _player;
    Ref<StartCahshRainScreen> startCahshRainScreen;
    Ref<CahsRainProcess> cahsRainProcess;
    Ref<EndCashRainSreen> endCashRainSreen;
    Ref<FixedJoystick> _joystick;
    bool _isInit = false;
    bool _isCanStart = true;
    bool _isActive = false;
    bool _resultChosen = false;
    bool _isPlayReward = false;
    bool _timerRunning = false;
    bool _acceptAtOnce = false;
    State _state = State::Waiting;
    float _nextOfferAt = 0;
    Resource* _resource = nullptr;
    int _award = 0;
    int _owedUnits = 0;
    int _roundId = 0;
    Sequence _timer;
    EventHandlerId _inFlightHandler = 0;
};

const char* CashRainStateName(CashRainController::State state);
