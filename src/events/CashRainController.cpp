/*
 * Drives one cash rain after another as a state machine: StartTimer waits out the cooldown, the
 * offer waits until starting is allowed, and StartReward, EndRewardGame, CollectMoney and
 * EndReward lead through rain, result and payout to the next cooldown. Screens, tweens and
 * advertisements call back later, so their callbacks hold a Ref to this object, and the steps
 * check _state, _isActive or the round number before acting. _owedUnits is what the payout still
 * has to hand over; deliveries reduce it, and the rest is paid before the event closes. Init comes
 * first, as it connects the player and the panels.
 */
#include "events/CashRainController.h"
#include "core/Extansions.h"
#include "core/Resource.h"
#include "events/CahsRainProcess.h"
#include "events/CashRainMoney.h"
#include "events/EndCashRainSreen.h"
#include "events/StartCahshRainScreen.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/Time.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/StackType.h"
#include "screens/CanvasController.h"
#include "services/AdController.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Chunk.h"

const char* CashRainStateName(CashRainController::State state) {
    switch (state) {
        case CashRainController::State::Waiting: return "Waiting";
        case CashRainController::State::Due: return "Due";
        case CashRainController::State::Offered: return "Offered";
        case CashRainController::State::Raining: return "Raining";
        case CashRainController::State::Result: return "Result";
        case CashRainController::State::Paying: return "Paying";
        case CashRainController::State::Over: return "Over";
    }
    // Reached only by a value outside the enumeration.
    return "Waiting";
}

CashRainController::~CashRainController() { Extansions::SafeKill(_timer); }

void CashRainController::OnDestroy() {
    Extansions::SafeKill(_timer);
    if (PlayerController* p = _player.Get()) p->OnCountValueInFlight.Unsubscribe(_inFlightHandler);
}

void CashRainController::Init(PlayerController* player, CanvasController* canvas) {
    // Once: a second call would pay and end every rain twice.
    if (_isInit) return;
    _isInit = true;
    _player = player;
    if (canvas) {
        startCahshRainScreen = dynamic_cast<StartCahshRainScreen*>(canvas->StartCahshRainScreen());
        cahsRainProcess = dynamic_cast<CahsRainProcess*>(canvas->CahsRainProcess());
        endCashRainSreen = dynamic_cast<EndCashRainSreen*>(canvas->EndCashRainSreen());
        _joystick = canvas->Joystick();
    }
    Ref<CashRainController> self(this);
    // The panel's hiding leads to EndReward in two situations: after the payout, when
    // EndFlyMoneyAnimation hides it, and when it closes before a choice was made.
    if (EndCashRainSreen* end = endCashRainSreen.Get())
        end->OnHide += [self] {
            if (CashRainController* c = self.Get()) c->EndReward();
        };
    for (const Ref<CashRainMoney>& group : cashRainMoney)
        if (CashRainMoney* g = group.Get()) g->Init();
    rewardPerformer.Init([this] { AllowStart(); }, [this] { DisallowStart(); }, gameObject().name);
    // Whatever the rain holds for the player is saved with the wallet: what the rain stack
    // collected until the result is chosen, then whatever has not flown in yet.
    if (player)
        _inFlightHandler = player->OnCountValueInFlight.Subscribe([self](std::vector<ResourceCount>& owed) {
            CashRainController* c = self.Get();
            PlayerController* p = c ? c->_player.Get() : nullptr;
            if (!c || !p || !c->_isActive) return;
            // CollectMoney sets _owedUnits and then clears the rain stack, so these two amounts
            // stand for the same money in consecutive phases.
            if (c->_owedUnits > 0) PlayerController::AddCount(owed, c->_resource, c->_owedUnits);
            PlayerController::AddCount(owed, p->ResourceInCashRainStack(), p->CashRainResourceCount());
        });
}

void CashRainController::StartTimer() {
    // A second start of play while a cooldown or an event runs adds no second clock.
    if (_timerRunning || _isActive) return;
    // The settings are asked for once. If there are none at that moment, the scene values of
    // rewardInterval and rewardTime stay in use for later rounds too.
    if (!ConfigLoaded) {
        if (ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings()) {
            const auto& rain = settings->gameplaySettings.rewardVideos.cashRain;
            rewardInterval = rain.CooldownSeconds();
            rewardTime = rain.DurationSeconds();
        }
        ConfigLoaded = true;
    }
    _state = State::Waiting;
    _timerRunning = true;
    _nextOfferAt = Time::time() + rewardInterval;
    Ref<CashRainController> self(this);
    _timer = Tweens::Sequence().AppendInterval(rewardInterval).AppendCallback([self] {
        CashRainController* c = self.Get();
        if (!c) return;
        c->_timerRunning = false;
        PlayerController* p = c->_player.Get();
        // A player who has already seen a cash rain gets the offer that asks for an advertisement;
        // otherwise, or without a player, it is the free one.
        c->ShowStartRewardScreen(p && p->SawCashRain());
    });
}

void CashRainController::ShowStartRewardScreen(bool isPlayReward) {
    // One event at a time: an offer due while another runs would stack a second rain on it.
    if (_isActive) return;
    // Set while the offer is still only due, so that no second offer, cooldown or key press gets
    // in while the routine waits for permission.
    _isActive = true;
    _state = State::Due;
    StartRoutine([this, isPlayReward]() -> Routine { return ShowStartRewardScreenRoutine(isPlayReward); });
}

Routine CashRainController::ShowStartRewardScreenRoutine(bool isPlayReward) {
    while (!_isCanStart) co_await NextFrame();
    // Permission counts only up to this point: a DisallowStart from here on does not withdraw the
    // offer.
    if (FixedJoystick* j = _joystick.Get()) j->SetActive(false);
    PlayerController* player = _player.Get();
    std::string roomId;
    if (player) {
        player->StopMove();
        player->EmptyInstantly();
        player->SeeCashRain();
        if (Chunk* room = player->LastChunk()) roomId = room->AnalyticsId;
    }
    // Has to precede Show and the direct StartReward below, because StartReward ignores an accept
    // in any other state.
    _state = State::Offered;
    _isPlayReward = isPlayReward;
    Ref<CashRainController> self(this);
    if (StartCahshRainScreen* screen = startCahshRainScreen.Get())
        screen->Show(
            isPlayReward,
            [self] {
                if (CashRainController* c = self.Get()) c->StartReward();
            },
            [self] {
                if (CashRainController* c = self.Get()) c->ShowStartInterstitial();
            },
            roomId);
    else StartReward();
    // Without an offer screen the rain has already started above, and this second StartReward
    // returns because the state is Raining.
    if (_acceptAtOnce) {
        _acceptAtOnce = false;
        if (StartCahshRainScreen* screen = startCahshRainScreen.Get()) screen->Hide();
        StartReward();
    }
}

void CashRainController::Update() {
    if (!_isInit || _isActive || !Input::GetKeyDown(Key::R)) return;
    // The cooldown under way is dropped: the next one starts when this rain is over.
    Extansions::SafeKill(_timer);
    _timerRunning = false;
    // The routine reads this after showing the offer, which can be many frames later if starting
    // is not allowed yet.
    _acceptAtOnce = true;
    ShowStartRewardScreen(false);
}

void CashRainController::StartReward() {
    // A second accept of the same offer (a late advertisement) starts nothing.
    if (_state != State::Offered) return;
    _state = State::Raining;
    if (PlayerController* p = _player.Get()) {
        p->SetActiveCashRainState(true);
        p->SetActiveCashRainTrigger(true);
    }
    if (FixedJoystick* j = _joystick.Get()) j->SetActive(true);
    Ref<CashRainController> self(this);
    // The countdown panel ends the rain, or _timer does when there is no panel. _timer is free for
    // this, since the cooldown it held has run out or been killed.
    if (CahsRainProcess* process = cahsRainProcess.Get()) {
        process->Show();
        process->StartTimer(rewardTime, [self] {
            if (CashRainController* c = self.Get()) c->EndRewardGame();
        });
    } else {
        _timer = Tweens::Sequence().AppendInterval(rewardTime).AppendCallback([self] {
            if (CashRainController* c = self.Get()) c->EndRewardGame();
        });
    }
    for (const Ref<CashRainMoney>& group : cashRainMoney)
        if (CashRainMoney* g = group.Get()) g->SetActive(true);
    OnStart.Invoke();
}

void CashRainController::EndRewardGame() {
    if (_state != State::Raining) return;
    _state = State::Result;
    _resultChosen = false;
    if (CahsRainProcess* process = cahsRainProcess.Get()) process->Hide();
    if (FixedJoystick* j = _joystick.Get()) j->SetActive(false);
    PlayerController* p = _player.Get();
    if (p) p->StopMove();
    // Read before the cash rain state is switched off below; both button callbacks keep this
    // figure by value. With multCoef 3, 20 collected units pay 60 through the first callback and
    // 20 through the second.
    const int award = p ? p->CashRainResourceCount() : 0;
    for (const Ref<CashRainMoney>& group : cashRainMoney)
        if (CashRainMoney* g = group.Get()) g->SetActive(false);
    if (p) {
        p->SetActiveCashRainState(false);
        p->SetActiveCashRainTrigger(false);
    }
    Ref<CashRainController> self(this);
    const int coef = multCoef;
    if (EndCashRainSreen* end = endCashRainSreen.Get())
        end->Show(
            award, coef,
            [self, award, coef] {
                CashRainController* c = self.Get();
                if (c && c->TakeResultChoice()) c->CollectMoney(award * coef);
            },
            [self, award] {
                CashRainController* c = self.Get();
                if (c && c->TakeResultChoice()) c->ShowEndInterstitial(award);
            });
    else CollectMoney(award);
}

// Claims the choice for its caller: the first call in Result gets true, later ones false until
// EndRewardGame resets the flag. The state alone would not do, because it stays Result while the
// closing advertisement runs, and the other button or the panel's hiding could then pay as well.
bool CashRainController::TakeResultChoice() {
    if (_state != State::Result || _resultChosen) return false;
    _resultChosen = true;
    return true;
}

void CashRainController::ShowEndInterstitial(int award) {
    Ref<CashRainController> self(this);
    AdController::ShowInterstitialAd("rv_cashRain_lose_x3Profit", nullptr, nullptr, [self, award] {
        if (CashRainController* c = self.Get()) c->CollectMoney(award);
    });
}

void CashRainController::ShowStartInterstitial() {
    Ref<CashRainController> self(this);
    AdController::ShowInterstitialAd("rv_cashRain_lose_it", nullptr, nullptr, [self] {
        CashRainController* c = self.Get();
        // If the offer was accepted in the meantime, the state has moved on and this refusal must
        // not end the running rain.
        if (c && c->_state == State::Offered) c->EndReward();
    });
}

void CashRainController::CollectMoney(int count) {
    if (_state != State::Result) return;
    // Leaving Result here makes a second CollectMoney for the same rain do nothing.
    _state = State::Paying;
    PlayerController* p = _player.Get();
    _award = count;
    // The kind and its counter are fetched while the stack still holds the money, ahead of
    // ClearCashRainStack. Without a kind nothing is owed, whatever count says.
    _resource = p ? p->ResourceInCashRainStack() : nullptr;
    _owedUnits = _resource ? count : 0;
    Transform* target = p && _resource ? p->CanvasMoneyTransform(_resource) : nullptr;
    // Spending 0 just writes the full award on the panel, already multiplied if that was chosen.
    UpdateText(0);
    if (p) p->ClearCashRainStack();
    // The flight callbacks carry this number, so a late arrival from an earlier payout cannot pay
    // into, or end, a newer one.
    const int round = ++_roundId;
    Ref<CashRainController> self(this);
    EndCashRainSreen* end = endCashRainSreen.Get();
    // Nothing to fly (nothing collected, or no counter on show to fly to): the units are paid at
    // once and the event ends, so the panel and the gates it holds are released.
    if (count <= 0 || !end || !target || !target->gameObject().activeInHierarchy() ||
        !end->flyMoneyModule.canvasMoneyVisual) {
        AddResourceInPlayer(_owedUnits);
        EndFlyMoneyAnimation();
        return;
    }
    end->FlyMoneyAnimation(
        count, target,
        [self](int weight) {
            if (CashRainController* c = self.Get()) c->UpdateText(weight);
        },
        [self, round](int weight) {
            CashRainController* c = self.Get();
            if (c && c->_roundId == round) c->AddResourceInPlayer(weight);
        },
        [self, round] {
            CashRainController* c = self.Get();
            if (c && c->_roundId == round) c->EndFlyMoneyAnimation();
        });
}

void CashRainController::UpdateText(int spentCount) {
    _award = std::max(0, _award - spentCount);
    if (EndCashRainSreen* end = endCashRainSreen.Get()) end->SetMoneyCountText(_award);
}

void CashRainController::AddResourceInPlayer(int count) {
    PlayerController* p = _player.Get();
    // Pays no more than is still owed: with 5 units owed, a weight of 8 adds 5, and a repeated
    // call adds none.
    const int n = std::min(count, _owedUnits);
    if (!p || !_resource || n <= 0) return;
    // Lowered before the loop, so a nested call cannot pay the same units again.
    _owedUnits -= n;
    for (int i = 0; i < n; ++i) p->AddResource(_resource, StackType::Main, nullptr);
}

void CashRainController::EndFlyMoneyAnimation() {
    // Whatever did not arrive (a note that could not fly) is the player's too.
    if (_owedUnits > 0) AddResourceInPlayer(_owedUnits);
    if (PlayerController* p = _player.Get()) p->SetActiveCashRainTrigger(false);
    EndCashRainSreen* end = endCashRainSreen.Get();
    // Hiding the panel reaches EndReward through the OnHide handler from Init; a missing or
    // already hidden panel gives no such event, hence the direct call.
    if (end && end->IsShown()) end->Hide();
    else EndReward();
}

void CashRainController::EndReward() {
    if (!_isActive) return;
    // The result panel went away before a choice: the collection is paid as it is, then it ends.
    if (_state == State::Result) {
        PlayerController* p = _player.Get();
        // The event stays active after this: the payout comes back here through
        // EndFlyMoneyAnimation. If a choice was already made, its own pending CollectMoney does
        // that.
        if (TakeResultChoice()) CollectMoney(p ? p->CashRainResourceCount() : 0);
        return;
    }
    if (FixedJoystick* j = _joystick.Get()) j->SetActive(true);
    // The panel can be hidden while notes still fly. The rest is paid now, and notes landing later
    // find nothing owed.
    if (_owedUnits > 0) AddResourceInPlayer(_owedUnits);
    // Cleared before StartTimer, which refuses to start a cooldown during an active event.
    _isActive = false;
    _state = State::Over;
    OnStop.Invoke();
    StartTimer();
}
