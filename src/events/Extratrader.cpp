/*
 * Drives the visiting trader through a repeating cycle. StartTimer waits out the cooldown, Enable
 * stands the trader at a random base, and a player who fills the progress in its zone gets the
 * offer from ShowScreen. Accepting leads to StartMove and, when the time is up, StopRewardGame;
 * declining leads to an interstitial. Both ways end in Disable, which starts the next cooldown.
 * _state rejects steps that come late or twice, while the activatePerformer gate hides or shows
 * the trader without stopping the cycle.
 */
#include "events/Extratrader.h"
#include <algorithm>
#include "core/DebugX.h"
#include "core/Extansions.h"
#include "core/Resource.h"
#include "events/ExtratraderScreen.h"
#include "events/ExtratraderTriggerModule.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/tween/Tweens.h"
#include "player/IStackable.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "player/Resource3D.h"
#include "services/AdController.h"
#include "upgrades/ProjectGameSettings.h"
#include "workers/SlaveTriggerModule.h"

// With no default case, a compiler can warn about a new state that has no name; the return after
// the switch covers values outside the enum.
const char* ExtratraderStateName(Extratrader::State state) {
    switch (state) {
        case Extratrader::State::Dormant: return "Dormant";
        case Extratrader::State::Waiting: return "Waiting";
        case Extratrader::State::Standing: return "Standing";
        case Extratrader::State::Offered: return "Offered";
        case Extratrader::State::Working: return "Working";
        case Extratrader::State::Delivering: return "Delivering";
    }
    return "Dormant";
}

Extratrader::~Extratrader() {
    Extansions::SafeKill(_timer);
    Extansions::SafeKill(_workTimer);
}

void Extratrader::Awake() {
    if (SlaveTriggerModule* zone = triggerModule.Get()) zone->SetActive(false);
}

void Extratrader::OnDestroy() {
    Extansions::SafeKill(_timer);
    Extansions::SafeKill(_workTimer);
    // The player may outlive the trader, so the subscription made in ShowScreen is ended here.
    if (PlayerController* p = _player.Get()) p->OnCountValueInFlight.Unsubscribe(_inFlightHandler);
    // The behaviour's routines run on this component: end them while it is still whole.
    if (slaveBehaviorInstruction) slaveBehaviorInstruction->StopWork();
}

void Extratrader::Init(std::vector<Farm*> farms, std::vector<SlaveHouse*> slaveHouses,
                       ExtratraderScreen* extratraderScreen) {
    // Once: a second call would give every visit two behaviours.
    if (_isInit) return;
    _isInit = true;
    auto b = std::make_unique<SlaveBehaviorInstruction>(triggerModule.Get(), &moveModule, &visualModule,
                                                        stackModule.Get(), slaveSettings, this, std::move(slaveHouses),
                                                        std::move(farms), targetResources);
    // The behaviour decides when money is picked up or handed over, but the items sit in this
    // trader's stack, so both operations are routed back here.
    b->OnAddMoney.Subscribe([this](Resource3D* item) { AddMoney(item); });
    b->OnSpendMoney = [this](Resource* resource, Transform* parent, glm::vec3 local,
                             std::function<void(IStackable*)> onEnd,
                             bool animate) { return SpendMoney(resource, parent, local, std::move(onEnd), animate); };
    // This closes the working visit: StopRewardGame asks the behaviour to stop, and the trader
    // leaves when OnStop is raised.
    b->OnStop.Subscribe([this] { Disable(); });
    b->Init();
    slaveBehaviorInstruction = std::move(b);
    // The zone's handlers hold a reference that is resolved on each call, so an event after the
    // trader is gone does nothing.
    Ref<Extratrader> self(this);
    if (ExtratraderTriggerModule* zone = extratraiderTriggerModule.Get()) {
        zone->OnEnterPlayer.Subscribe([self](PlayerController* p) {
            if (Extratrader* t = self.Get()) t->TryShowScreen(p);
        });
        zone->OnExitPlayer.Subscribe([self](PlayerController* p) {
            if (Extratrader* t = self.Get()) t->StopTryShowScreen(p);
        });
    }
    _extratraderScreen = extratraderScreen;
    // Without a base of its own the stack is anchored to the trader itself.
    if (MultiColumnJointStack* stack = stackModule.Get()) stack->Init(baseExtratrader ? baseExtratrader : &transform());
    activatePerformer.Init([this] { AllowEnable(); }, [this] { DisallowEnable(); }, gameObject().name);
}

void Extratrader::StartTimer() {
    DebugX::ColorMessage("Extratrader:: StartTimer", glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    // The settings are read on the first start and kept for later visits. Each value is judged
    // alone: a cooldown of 0 with a duration of 60 changes rewardTime and leaves rewardInterval as
    // the scene set it.
    if (!ConfigLoaded) {
        if (ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings()) {
            const auto& trader = settings->gameplaySettings.rewardVideos.extraTrader;
            // A section without values keeps the scene's: a visit every frame would be no visit.
            if (trader.CooldownSeconds() > 0) rewardInterval = trader.CooldownSeconds();
            if (trader.DurationSeconds() > 0) rewardTime = trader.DurationSeconds();
        }
        ConfigLoaded = true;
    }
    // One visit at a time: a second start while a cooldown or a visit runs adds no second clock.
    if (_timerRunning || _isActive) return;
    _state = State::Waiting;
    _timerRunning = true;
    // Kept for display; the sequence below does the waiting. At game second 50 with an interval of
    // 300 the visit is due at 350.
    _nextVisitAt = Time::time() + rewardInterval;
    Ref<Extratrader> self(this);
    _timer = Tweens::Sequence().AppendInterval(rewardInterval).AppendCallback([self] {
        Extratrader* t = self.Get();
        if (!t) return;
        // Cleared before Enable, because with no base to stand at Enable calls StartTimer again,
        // which would return at once while the flag is set and end the cycle.
        t->_timerRunning = false;
        t->Enable();
    });
}

void Extratrader::Enable() {
    // Nowhere to stand: this visit is skipped and the next one is waited for.
    std::vector<Transform*> bases;
    for (Transform* base : traderBases)
        if (base) bases.push_back(base);
    if (bases.empty()) {
        DebugX::ColorMessage("Extratrader:: no base to stand at, the visit is skipped", DebugX::WarningColor);
        StartTimer();
        return;
    }
    // The list is not empty and holds no nulls at this point, so the draw has something to pick
    // and the result can be used as a parent.
    _defaultPosition = bases[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bases.size())))];
    moveModule.StopMove();
    // Standing still it is no walker: the workers need not walk round it.
    if (NavMeshAgent* agent = moveModule.navMeshAgent.Get()) agent->SetEnabled(false);
    // The world position is not kept and the local offsets are zeroed, so the trader takes the
    // exact place and facing of the base.
    transform().SetParent(_defaultPosition, false);
    transform().SetLocalPosition(glm::vec3(0.0f));
    transform().SetLocalEulerAngles(glm::vec3(0.0f));
    // Without this reset the answer to the previous offer would make StartMove and
    // ShowInterstitial return at once.
    _offerAccepted = false;
    // With the gate closed the visit still begins, but unseen and with its zone off; AllowEnable
    // reveals it later.
    if (_isCanActivate) {
        visualModule.SetActive(true);
        if (ExtratraderTriggerModule* zone = extratraiderTriggerModule.Get()) zone->SetActive(true);
    }
    _isActive = true;
    _state = State::Standing;
    SetActiveObject(true);
    OnAppear.Invoke();
}

// A trader that has taken the job is not hidden: _isMove stays set until Disable, so a closing
// gate is just remembered for what follows.
void Extratrader::DisallowEnable() {
    _isCanActivate = false;
    if (_isMove) return;
    visualModule.SetActive(false);
    if (ExtratraderTriggerModule* zone = extratraiderTriggerModule.Get()) zone->SetActive(false);
}

void Extratrader::AllowEnable() {
    _isCanActivate = true;
    // Between visits opening the gate changes the flag alone, and the next Enable reads it.
    if (!_isActive) return;
    visualModule.SetActive(true);
    // At work the trader's offer zone stays off: the offer was taken.
    if (_isMove) return;
    if (ExtratraderTriggerModule* zone = extratraiderTriggerModule.Get()) zone->SetActive(true);
}

void Extratrader::TryShowScreen(PlayerController* player) {
    if (!player || _state != State::Standing) return;
    Ref<Extratrader> self(this);
    Ref<PlayerController> p(player);
    // Filling takes time, in which the visit may end or the offer may already be open, so the
    // state is tested again when the progress completes.
    player->FillProgress(
        [self, p] {
            Extratrader* t = self.Get();
            if (t && p && t->_state == State::Standing) t->ShowScreen(p.Get());
        },
        nullptr);
}

// Leaving the zone drops the progress in whatever state the trader is.
void Extratrader::StopTryShowScreen(PlayerController* player) {
    if (player) player->EmptyProgress();
}

void Extratrader::ShowScreen(PlayerController* player) {
    // Set before the screen opens, because both answers are accepted only in the Offered state,
    // and it also keeps TryShowScreen from opening a second offer.
    _state = State::Offered;
    // The subscription is made once per player and kept over later visits. A second one for the
    // same player would count the load twice, 5 carried coins as 10.
    if (player && player != _player.Get()) {
        // The old player's handler has to go before _inFlightHandler is overwritten, as the id is
        // the only way to remove it.
        if (PlayerController* old = _player.Get()) old->OnCountValueInFlight.Unsubscribe(_inFlightHandler);
        _player = player;
        // What the trader carries belongs to the player from the moment it works for them: a
        // save counts it into the wallet, so a quit while it walks loses nothing.
        Ref<Extratrader> self(this);
        _inFlightHandler = player->OnCountValueInFlight.Subscribe([self](std::vector<ResourceCount>& owed) {
            if (Extratrader* t = self.Get())
                for (const ResourceCount& c : t->CarriedResources())
                    PlayerController::AddCount(owed, c.resource, c.count);
        });
    }
    Ref<Extratrader> self(this);
    if (ExtratraderScreen* screen = _extratraderScreen.Get()) {
        screen->ShowMainWindow();
        screen->Show(
            [self] {
                if (Extratrader* t = self.Get()) t->StartMove();
            },
            [self] {
                if (Extratrader* t = self.Get()) t->ShowInterstitial();
            });
    }
    if (player) player->SeeExtratrader();
    // The camera goes off again in StartMove, or in Disable if the offer is declined.
    SetActiveVC(true);
    OnStartReward.Invoke();
}

void Extratrader::StartMove() {
    // A second accept of the same offer (a late advertisement) starts nothing.
    if (_state != State::Offered || _offerAccepted) return;
    // Marks the offer as answered in either way, as ShowInterstitial sets it too, so the first
    // answer wins.
    _offerAccepted = true;
    // From here until Disable the gate can no longer hide the trader.
    _isMove = true;
    _state = State::Working;
    if (ExtratraderScreen* screen = _extratraderScreen.Get()) screen->StartTimer(rewardTime);
    // Walking it joins the crowd from where it stands.
    const glm::vec3 at = transform().position();
    transform().SetParent(nullptr, true);
    // The agent has been off since Enable, so once it is on again it is placed at the position
    // taken above.
    if (NavMeshAgent* agent = moveModule.navMeshAgent.Get()) {
        agent->SetEnabled(true);
        agent->Warp(at);
    }
    // The gate may have closed while the offer was open and hidden the trader, so it is shown
    // again for the work.
    visualModule.SetActive(true);
    if (slaveBehaviorInstruction) slaveBehaviorInstruction->StartWork(_defaultPosition);
    if (ExtratraderTriggerModule* zone = extratraiderTriggerModule.Get()) zone->SetActive(false);
    _workEndsAt = Time::time() + rewardTime;
    Ref<Extratrader> self(this);
    _workTimer = Tweens::Sequence().AppendInterval(rewardTime).AppendCallback([self] {
        if (Extratrader* t = self.Get()) t->StopRewardGame();
    });
    SetActiveVC(false);
    SetActiveObject(false);
}

// The visit is not over here: the trader stays active in Delivering until the behaviour raises
// OnStop. Without a behaviour nothing would raise it, so Disable is called directly.
void Extratrader::StopRewardGame() {
    if (_state != State::Working) return;
    _state = State::Delivering;
    if (slaveBehaviorInstruction) slaveBehaviorInstruction->Stop();
    else Disable();
}

// The state stays Offered while the advertisement runs, and the answered flag is what stops a late
// StartMove. The visit ends in the callback.
void Extratrader::ShowInterstitial() {
    if (_state != State::Offered || _offerAccepted) return;
    _offerAccepted = true;
    Ref<Extratrader> self(this);
    AdController::ShowInterstitialAd("rv_extraTrader_lose_it", nullptr, nullptr, [self] {
        if (Extratrader* t = self.Get()) t->Disable();
    });
}

void Extratrader::Disable() {
    // Ending a visit that is already over does nothing, so a late callback cannot raise
    // OnStopReward again.
    if (!_isActive) return;
    _isMove = false;
    // A work timer left running could fire during the next visit and cut its work short.
    Extansions::SafeKill(_workTimer);
    if (slaveBehaviorInstruction) slaveBehaviorInstruction->StopWork();
    moveModule.StopMove();
    if (NavMeshAgent* agent = moveModule.navMeshAgent.Get()) agent->SetEnabled(false);
    if (SlaveTriggerModule* zone = triggerModule.Get()) zone->SetActive(false);
    if (ExtratraderTriggerModule* zone = extratraiderTriggerModule.Get()) zone->SetActive(false);
    visualModule.SetActive(false);
    SetActiveObject(false);
    // Has to be false before StartTimer at the end, which refuses to start a cooldown during an
    // active visit.
    _isActive = false;
    if (ParticleEffect* effect = disablePS.Get(); effect && particlePosition) {
        effect->transform().SetPosition(particlePosition->position());
        effect->Play();
    }
    SetActiveVC(false);
    if (ExtratraderScreen* screen = _extratraderScreen.Get())
        if (screen->IsShown()) screen->Hide();
    OnStopReward.Invoke();
    StartTimer();
}

void Extratrader::AddMoney(Resource3D* item) {
    MultiColumnJointStack* stack = stackModule.Get();
    if (stack && item) stack->AddItemToStack(item, [](IStackable*) {});
}

// Takes from the stack an item whose resource is the very object asked for, compared by pointer.
// Returns null when there is no stack, and then onEndMove is not called.
IStackable* Extratrader::SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                                    std::function<void(IStackable*)> onEndMove, bool isPlayAnimation) {
    MultiColumnJointStack* stack = stackModule.Get();
    if (!stack) return nullptr;
    return stack->RemoveItemFromStack(
        parent, localPosition,
        [end = std::move(onEndMove)](IStackable* item) {
            // Calling an empty std::function throws, so callers may leave the callback out.
            if (end) end(item);
        },
        [resource](IStackable* item) { return item && item->GetResource() == resource; }, isPlayAnimation);
}

void Extratrader::SetActiveVC(bool isActive) {
    if (GameObject* vc = virtualCamera.Get()) vc->SetActive(isActive);
}

void Extratrader::SetActiveObject(bool isActive) {
    if (GameObject* o = objOnStart.Get()) o->SetActive(isActive);
}

// Returns a copy, empty before Init. The handler made in ShowScreen adds these counts to what the
// player is owed.
std::vector<ResourceCount> Extratrader::CarriedResources() const {
    return slaveBehaviorInstruction ? slaveBehaviorInstruction->_resourceCounts : std::vector<ResourceCount>{};
}

// Reads 0 before Init, when there is no behaviour to ask.
int Extratrader::Carried() const {
    return slaveBehaviorInstruction ? slaveBehaviorInstruction->TotalResourcesCount() : 0;
}
