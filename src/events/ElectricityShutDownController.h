// The power cut: after each cooldown a panel offers, for a video, a mining boost on every bought farm.
// When the panel went up is saved, so a player who leaves while it is up and is back soon sees it again.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "core/ConditionalPerformer.h"
#include "events/ElectricityShutDownData.h"
#include "persistence/ISavable.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/tween/Tween.h"

class Chunk;
class RewardPanel;
class VirtualCamera;

class ElectricityShutDownController : public Component, public ISavable {
public:
    ~ElectricityShutDownController() override;

    // Other screens and the cash rain hold the panel back through this gate.
    ConditionalPerformer activatePerformer;
    Sequence ShutDownSequence;
    // Cooldown before the panel, from the settings.
    float ShutDownDelay = 1.0f;
    // A panel shown less than this long before the load is shown again at once.
    float RequiredOfflineTime = 10.0f;
    Ref<RewardPanel> RewardScreen;
    std::shared_ptr<ElectricityShutDownData> Data = std::make_shared<ElectricityShutDownData>();
    int _uniqueID = 0;
    // The boost the panel offers, from the settings.
    float SpawnTimeMultiplier = 0.0f;
    float BoostDuration = 0.0f;
    std::vector<Chunk*> Chunks;
    // Looks at the scenery while the panel is up; may be absent.
    Ref<::VirtualCamera> VirtualCamera;
    // Raised when the panel's offer is over: an accepted boost has run its time, or the panel
    // was closed without accepting (so nothing it held back stays held).
    Event<> OnStopReward;

    // Runs before the save is loaded: the load needs the rooms and the panel.
    void Init(const std::vector<Chunk*>& chunks, RewardPanel* rewardPanel, std::function<void()> onShowScreen);
    void LoadConfig();
    void StartActivatingBoost(const std::vector<Chunk*>& chunks);
    void ShowScreen(const std::vector<Chunk*>& chunks);
    void ActivateBoost(const std::vector<Chunk*>& chunks);
    void HideScreen();
    void AllowShowScreen() { _isCanShowScreen = true; }
    void DisallowShowScreen() { _isCanShowScreen = false; }
    void CheckToEnableShutDown(const std::vector<Chunk*>& chunks);

    bool IsCanShowScreen() const { return _isCanShowScreen; }
    // The cooldown is over and the panel waits for the gate.
    bool IsDue() const { return IsRoutineRunning(_showRoutine) && !IsShown(); }
    bool IsShown() const;
    // Accepted boosts still running.
    int RunningBoosts() const { return _runningBoosts; }
    // Game second the panel is due; negative when no cooldown runs.
    float NextShowAt() const { return ShutDownSequence.IsActive() ? _nextAt : -1.0f; }

    void SetData(std::shared_ptr<SaveRecord> data) override;
    std::shared_ptr<SaveRecord> GetData() override { return Data; }
    void Initialize() override { Data = std::make_shared<ElectricityShutDownData>(); }
    int GetUniqueID() const override { return _uniqueID; }

private:
    Routine ShowScreenRoutine(std::vector<Chunk*> chunks);
    void Later(float seconds, std::function<void()> action);

    std::function<void()> OnShowScreen;
    bool _isCanShowScreen = true;
    bool _accepted = false;
    int _runningBoosts = 0;
    float _nextAt = -1.0f;
    RoutineHandle _showRoutine{};
    EventHandlerId _hideId = 0;
    bool _initialized = false;
};
