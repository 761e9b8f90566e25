/*
 * Runs the power-cut cycle: a cooldown ends, the panel waits for the gate, and closing the panel
 * or accepting its offer starts the next cooldown. ShutDownSequence holds the one pending
 * cooldown, so StartActivatingBoost kills the old one before replacing it, while the timers of
 * accepted boosts are separate and may overlap. The date and the flag in Data are written as the
 * panel goes up, and SetData uses them to decide whether to reopen it. Init has to run before
 * SetData, which reads Chunks.
 */
#include "events/ElectricityShutDownController.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/Time.h"
#include "platform/VirtualCamera.h"
#include "platform/tween/Tweens.h"
#include "production/Farm.h"
#include "screens/RewardPanel.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Chunk.h"

ElectricityShutDownController::~ElectricityShutDownController() {
    ShutDownSequence.Kill();
    if (RewardPanel* panel = RewardScreen.Get(); panel && _hideId) panel->OnHide.Unsubscribe(_hideId);
}

void ElectricityShutDownController::Init(const std::vector<Chunk*>& chunks, RewardPanel* rewardPanel,
                                         std::function<void()> onShowScreen) {
    // Comes first because StartActivatingBoost below takes its delay from ShutDownDelay.
    LoadConfig();
    ShutDownSequence.Kill();
    OnShowScreen = std::move(onShowScreen);
    Chunks = chunks;
    RewardScreen = Ref<RewardPanel>(rewardPanel);
    StartActivatingBoost(Chunks);
    // A repeated Init replaces the rooms, panel and callback but registers with the gate once.
    if (!_initialized)
        activatePerformer.Init([this] { AllowShowScreen(); }, [this] { DisallowShowScreen(); }, gameObject().name);
    _initialized = true;
}

void ElectricityShutDownController::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    // Without settings the fields keep their present values, at first the header's cooldown of 1
    // second.
    if (!settings) return;
    const auto& problem = settings->gameplaySettings.rewardVideos.electricityProblem;
    ShutDownDelay = problem.CooldownSeconds();
    BoostDuration = problem.BoostMiningSeconds();
    SpawnTimeMultiplier = problem.boostMiningSpeed;
}

void ElectricityShutDownController::StartActivatingBoost(const std::vector<Chunk*>& chunks) {
    ShutDownSequence.Kill();
    _nextAt = Time::time() + ShutDownDelay;
    Sequence next = Tweens::Sequence();
    next.AppendInterval(ShutDownDelay).AppendCallback([this, chunks] { ShowScreen(chunks); }).SetLink(*this);
    ShutDownSequence = next;
}

void ElectricityShutDownController::ShowScreen(const std::vector<Chunk*>& chunks) {
    // One panel at a time: a due panel that is asked for again is not queued twice.
    if (_showRoutine) StopRoutine(_showRoutine);
    _showRoutine = StartRoutine(ShowScreenRoutine(chunks));
}

bool ElectricityShutDownController::IsShown() const {
    const RewardPanel* panel = RewardScreen.Get();
    return panel && panel->IsShown();
}

// Takes the rooms by value: the coroutine outlives the call that starts it, so a reference could
// dangle across the wait.
Routine ElectricityShutDownController::ShowScreenRoutine(std::vector<Chunk*> chunks) {
    co_await WaitUntil([this] { return _isCanShowScreen; });
    RewardPanel* panel = RewardScreen.Get();
    if (!panel) co_return;
    Data->ShutDownStartDate = DateTime::Now();
    Data->ShutDownEnabled = true;
    _accepted = false;
    // A handler left by a panel that has not closed yet is dropped, so one close is handled once.
    if (_hideId) panel->OnHide.Unsubscribe(_hideId);
    _hideId = panel->OnHide.Subscribe([this] {
        if (RewardPanel* p = RewardScreen.Get()) p->OnHide.Unsubscribe(_hideId);
        // Zero means no subscription, which the destructor and the next show both test.
        _hideId = 0;
        HideScreen();
        // ActivateBoost starts a cooldown too; the later call replaces the earlier, so one
        // remains.
        StartActivatingBoost(Chunks);
        Data->ShutDownEnabled = false;
        // Closed without the boost: what the panel held back is released now, not at a boost's end.
        if (!_accepted) OnStopReward.Invoke();
    });
    panel->Show([this, chunks] { ActivateBoost(chunks); }, nullptr, "", "", true, true, "");
    if (OnShowScreen) OnShowScreen();
    // The leading :: is needed because the member VirtualCamera hides the type of the same name.
    if (::VirtualCamera* camera = VirtualCamera.Get()) camera->SetEnabled(true);
}

void ElectricityShutDownController::ActivateBoost(const std::vector<Chunk*>& chunks) {
    _accepted = true;
    for (Chunk* chunk : chunks)
        if (chunk)
            for (Farm* farm : chunk->GetOpenedFarms()) farm->ActivateBoost(BoostDuration, SpawnTimeMultiplier);
    // A count, not a flag, because boosts can overlap: with 60 s boosts accepted 40 s apart it
    // goes 1, 2, 1, 0.
    ++_runningBoosts;
    Later(BoostDuration, [this] {
        --_runningBoosts;
        OnStopReward.Invoke();
    });
    StartActivatingBoost(chunks);
}

void ElectricityShutDownController::Later(float seconds, std::function<void()> action) {
    Sequence once = Tweens::Sequence();
    once.AppendInterval(seconds).AppendCallback(std::move(action)).SetLink(*this);
}

void ElectricityShutDownController::HideScreen() {
    // Hidden already when the panel closed itself: hiding again would report a second close.
    if (RewardPanel* panel = RewardScreen.Get(); panel && panel->IsShown() && !panel->IsClosing()) panel->Hide();
    if (::VirtualCamera* camera = VirtualCamera.Get()) camera->SetEnabled(false);
}

void ElectricityShutDownController::SetData(std::shared_ptr<SaveRecord> data) {
    auto record = std::dynamic_pointer_cast<ElectricityShutDownData>(data);
    if (!record) {
        // A null record or one of another type gives a fresh record, and a cooldown already
        // running is left alone.
        Initialize();
        return;
    }
    Data = std::move(record);
    CheckToEnableShutDown(Chunks);
}

void ElectricityShutDownController::CheckToEnableShutDown(const std::vector<Chunk*>& chunks) {
    if (!Data->ShutDownEnabled) {
        StartActivatingBoost(chunks);
        return;
    }
    // With the default limit of 10, a span of 4 s reopens the panel; 25 s or -5 s changes nothing
    // here, and the cooldown started by Init runs on.
    const double away = (DateTime::Now() - Data->ShutDownStartDate).TotalSeconds();
    // A clock set back gives a negative span: that is long ago, not a panel just shown.
    if (away >= 0.0 && away < static_cast<double>(RequiredOfflineTime)) {
        ShutDownSequence.Kill();
        _nextAt = Time::time();
        Sequence now = Tweens::Sequence();
        now.AppendInterval(0.0f).AppendCallback([this, chunks] { ShowScreen(chunks); }).SetLink(*this);
        ShutDownSequence = now;
    }
}
