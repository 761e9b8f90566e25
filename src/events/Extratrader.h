// The visiting trader: after a cooldown it stands at one of its bases; a player who waits beside it is offered its
// work for a video, and it then works as an extra worker for a while, delivers what it carries and vanishes.
#pragma once
#include <memory>
#include <vector>
#include <glm/vec3.hpp>
#include "core/ConditionalPerformer.h"
#include "core/ResourceCount.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "workers/MoveNMModule.h"
#include "workers/SlaveBehaviorInstruction.h"
#include "workers/SlaveSettings.h"
#include "workers/SlaveVisualModule.h"

class ExtratraderScreen;
class ExtratraderTriggerModule;
class Farm;
class IStackable;
class MultiColumnJointStack;
class ParticleEffect;
class PlayerController;
class Resource;
class Resource3D;
class SlaveHouse;
class SlaveTriggerModule;
class Transform;

class Extratrader : public Component {
public:
    enum class State { Dormant, Waiting, Standing, Offered, Working, Delivering };

    ~Extratrader() override;

    // Scene data.
    ConditionalPerformer activatePerformer;
    MoveNMModule moveModule;
    Ref<SlaveTriggerModule> triggerModule;
    Ref<ExtratraderTriggerModule> extratraiderTriggerModule;
    SlaveVisualModule visualModule;
    Ref<MultiColumnJointStack> stackModule;
    std::vector<Resource*> targetResources;
    SlaveSettings slaveSettings;
    std::vector<Transform*> traderBases;
    Transform* particlePosition = nullptr;
    Ref<ParticleEffect> disablePS;
    // Seconds; replaced by the settings at the first StartTimer.
    float rewardInterval = 150.0f;
    float rewardTime = 45.0f;
    Transform* baseExtratrader = nullptr;
    Ref<GameObject> virtualCamera;
    Ref<GameObject> objOnStart;

    std::unique_ptr<SlaveBehaviorInstruction> slaveBehaviorInstruction;
    bool ConfigLoaded = false;

    Event<> OnAppear;
    Event<> OnStartReward;
    Event<> OnStopReward;

    void Awake() override;
    void OnDestroy() override;

    void Init(std::vector<Farm*> farms, std::vector<SlaveHouse*> slaveHouses, ExtratraderScreen* extratraderScreen);
    void StartTimer();
    void Enable();
    void AllowEnable();
    void DisallowEnable();
    void TryShowScreen(PlayerController* player);
    void StopTryShowScreen(PlayerController* player);
    void ShowScreen(PlayerController* player);
    void StartMove();
    void StopRewardGame();
    void ShowInterstitial();
    void Disable();
    void AddMoney(Resource3D* item);
    IStackable* SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                           std::function<void(IStackable*)> onEndMove, bool isPlayAnimation);
    void SetActiveVC(bool isActive);
    void SetActiveObject(bool isActive);

    bool IsActive() const { return _isActive; }
    bool IsMove() const { return _isMove; }
    bool IsCanActivate() const { return _isCanActivate; }
    State CurrentState() const { return _state; }
    // Game time of the next visit while the cooldown runs; negative otherwise.
    float NextVisitAt() const { return _timerRunning ? _nextVisitAt : -1.0f; }
    // Game time the working time ends while it works; negative otherwise.
    float WorkEndsAt() const { return _state == State::Working ? _workEndsAt : -1.0f; }
    Transform* DefaultPosition() const { return _defaultPosition; }
    // What the trader carries now (a save settles it into the wallet, so nothing it picked up is lost).
    std::vector<ResourceCount> CarriedResources() const;
    int Carried() const;

private:
    Ref<ExtratraderScreen> _extratraderScreen;
    Ref<PlayerController> _player;
    Transform* _defaultPosition = nullptr;
    bool _isInit = false;
    bool _isActive = false;
    bool _isMove = false;
    bool _isCanActivate = true;
    bool _timerRunning = false;
    bool _offerAccepted = false;
    State _state = State::Dormant;
    float _nextVisitAt = 0;
    float _workEndsAt = 0;
    Sequence _timer;
    Sequence _workTimer;
    EventHandlerId _inFlightHandler = 0;
};

const char* ExtratraderStateName(Extratrader::State state);
