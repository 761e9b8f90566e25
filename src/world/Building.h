// A building of a room: opened by the world's opening order, bought unit by unit on its buy pad.
#pragma once
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "upgrades/ObjectData.h"
#include "upgrades/UpgradableBase.h"
#include "upgrades/UpgradeStage.h"
#include "world/BuildingVisualModule.h"
#include "world/BuyTrigger.h"

class Chunk;
class IBuyer;
class IUpgradable;
class SoundPlayer;
class Transform;
class UpgradeScreen;

// Scene data is set while the object is still inactive: switching it on runs the creation
// step, which wires the pads it finds then.
class Building : public UpgradableBase<BuildingData, UpgradeStage<UpgradeStageSettings>, UpgradeStageSettings> {
public:
    // Scene data.
    int priority = 0;
    bool isActivatePlayerArrow = false;
    Ref<GameObject> openBuilding;
    BuildingVisualModule visualModule;
    Ref<BuyTrigger> buyTrigger;
    Ref<BuyTrigger> upgradeTrigger;
    Transform* baseTakeResource = nullptr;
    // Repeated while paying, every BuiyngSoundFrequency seconds.
    Ref<SoundPlayer> SpendingMoneySound;
    float BuiyngSoundFrequency = 1.0f;

    // Raised on the purchase, on every later upgrade, and when a bought level is loaded or set.
    Event<> OnBuy;
    // Raised when the building opens with isActivatePlayerArrow set.
    Event<Building*> OnOpenArrowBuilding;

    int Priority() const { return priority; }
    bool IsActive() const { return _isActive; }
    bool IsOpen() const { return _isOpen; }
    Chunk* CurrentChunk() const { return _currentChunk; }
    Transform* BuyTriggerTransform() const;
    bool IsPaying() const { return static_cast<bool>(_takeMoneyRoutine) && IsRoutineRunning(_takeMoneyRoutine); }

    // Visible and purchasable from now on; opening twice does nothing.
    void Open();
    // The buy pad's enter action: pays from the player's wallet over time.
    void TakeMoney(IBuyer* player);
    // The buy pad's exit action: what was paid stays paid.
    void StopTakeMoney();
    // The upgrade pad's enter action: the head bar fills, then the upgrade screen opens.
    virtual void StartShowUpgradeScreen(IBuyer* player);
    // Refreshes the price label.
    void EndMoveMoney();
    void StartBuyingSound();
    void StopBuyingSound();
    bool IsBuyingSoundPlaying() const {
        return static_cast<bool>(_buyingSoundRoutine) && IsRoutineRunning(_buyingSoundRoutine);
    }
    void SetChunk(Chunk* chunk) { _currentChunk = chunk; }
    // The screen the upgrade pad opens (set by the room, or here).
    void SetUpgradeScreen(UpgradeScreen* screen);
    UpgradeScreen* GetUpgradeScreen() const { return _upgradeScreen.Get(); }
    // The objects the screen shows: those of UpgradableObjects that are upgradable, in order.
    std::vector<IUpgradable*> UpgradableComponents() const;
    // Runs when the head bar on the upgrade pad is full: the screen with the objects, no reward.
    virtual void ShowUpgradeScreen();

    // Creation: hide until opened, wire the pads, show the price.
    void Awake() override;
    void Initialize() override;

protected:
    void OnBuyHandler() override;
    void LoadData() override;

    IBuyer* player = nullptr;

private:
    Routine TakeMoneyRoutine();
    Routine BuyingSoundRoutine();

    bool _isActive = false;
    bool _isOpen = false;
    Chunk* _currentChunk = nullptr;
    RoutineHandle _takeMoneyRoutine;
    Ref<UpgradeScreen> _upgradeScreen;
    RoutineHandle _buyingSoundRoutine;
};
