// The player character: owns its modules (walking, zones, stacks, wallets, arrow, head bar) and is the one
// object through which the rest of the game gives items to, takes money from and moves the player.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <glm/vec3.hpp>
#include "core/ConditionalPerformer.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "player/MoneyModule.h"
#include "player/PlayerData.h"
#include "player/StackType.h"
#include "player/VisualModule.h"
#include "upgrades/UpgradableBase.h"
#include "upgrades/UpgradeStage.h"
#include "upgrades/UpgradeStageSettings.h"
#include "screens/IRewardReceiver.h"
#include "world/IBuyer.h"

class Building;
class CashRainTriggerModule;
class Chunk;
class FixedJoystick;
class IStackable;
class IUpgradable;
class MoveCCModule;
class MultiColumnJointStack;
class PlayerArrow;
class PlayerProgress;
class SkinManager;
class Resource;
class Resource3D;
class Storage;
class TriggerModule;

class PlayerController : public UpgradableBase<PlayerData, UpgradeStage<UpgradeStageSettings>, UpgradeStageSettings>,
                         public IBuyer,
                         public IRewardReceiver {
public:
    PlayerController();
    ~PlayerController() override;

    // Scene data.
    ConditionalPerformer allowProgressPerformer;
    Ref<MoveCCModule> moveModule;
    Ref<TriggerModule> triggerModule;
    Ref<CashRainTriggerModule> cashRainTriggerModule;
    Ref<MultiColumnJointStack> stackModule;
    Ref<MultiColumnJointStack> cashRainStackModule;
    MoneyModule moneyModule;
    MoneyModule cashRainMoneyModule;
    Ref<PlayerArrow> playerArrow;
    Ref<PlayerProgress> playerProgress;
    Transform* basePlayer = nullptr;
    // The selectable looks; without them the character wears defaultVisualModule and starts at once.
    Ref<SkinManager> skinManager;
    VisualModule defaultVisualModule;
    Ref<GameObject> upgradeVirtualCamera;
    float correctPositionSpeed = 5.0f;
    float correctRotationSpeed = 180.0f;
    // An item that is not dollars was picked up.
    Event<> OnPickupCoin;

    Event<> OnStartedSelectSkin;
    Event<bool> OnStartGame;
    Event<> OnFirstSelectSkin;
    Event<PlayerData&> OnDataLoad;
    // Raised while the wallet is written to a save: a flow holding value on its way to this
    // player (an exchange not yet paid, notes in flight) adds what it holds, so a pause, a quit
    // or an autosave followed by a kill loses none of it.
    Event<std::vector<ResourceCount>&> OnCountValueInFlight;

    std::vector<Chunk*> Chunks;
    VisualModule* visualModule = nullptr;
    int TotalCollectedMoneyCount = 0;
    // Items taken from storages are exchanged on pick-up while this is set (not saved).
    bool AutoConvertPickedResource = false;

    // Set-up and persistence.
    void Init(FixedJoystick* joystick, std::vector<Chunk*> chunks);
    void Initialize() override;
    std::shared_ptr<SaveRecord> GetData() override;
    void LoadConfig() override;
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }
    // The main stack, then the movement module.
    std::vector<IUpgradable*> Upgradables() const;

    // Amounts and items.
    void AddResource(Resource3D* item, StackType stackType, std::function<void()> onAddResource);
    void AddResource(Resource* resource, StackType stackType, std::function<void()> onAddResource);
    IStackable* SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                           std::function<void(IStackable*)> onEndMove, int weight, bool isPlayAnimation) override;
    int GetCount(Resource* kind) const override { return moneyModule.GetCount(kind); }
    std::vector<ResourceCount>& ResourceCounts() { return moneyModule.ResourcesCount(); }
    // Money rewards (IRewardReceiver): their units count as held from the promise on.
    void AddRewardResource(Resource* kind, int count, glm::vec3 landingOffset,
                           std::function<void()> onAddResource) override;
    void HoldReward(Resource* kind, int units) override;
    // The main wallet with every unit still on its way to it: what a save keeps.
    std::vector<ResourceCount> SettledResourceCounts();
    // Adds n units of a kind to a list of amounts (a new entry for a kind it lacks).
    static void AddCount(std::vector<ResourceCount>& counts, Resource* kind, int n);
    int CashRainResourceCount() const { return cashRainMoneyModule.SumCount(); }
    Resource* ResourceInCashRainStack() const { return cashRainMoneyModule.FirstResource(); }
    Transform* CanvasMoneyTransform(Resource* kind) const { return moneyModule.CanvasMoneyTransform(kind); }
    bool HasVisualPlaceFor(Resource* kind) const;
    bool SawCashRain() const { return Data && Data->sawCashRain; }
    void SeeCashRain();
    void SeeExtratrader();
    void OnOpenFarm(const std::vector<ResourceCount>& farmResources) { moneyModule.OnOpenFarm(farmResources); }
    void SetResourceAutoConvert(bool active) { AutoConvertPickedResource = active; }

    float ExchangeOneMoneyTime() const { return moneyModule.ExchangeMoneyTime(); }
    float MinSpendMoneyTime() const override { return moneyModule.MinSpendMoneyTime(); }
    float MaxSpendMoneyTime() const override { return moneyModule.MaxSpendMoneyTime(); }

    // Position and movement.
    bool IsMove() const override;
    void StopMove();
    void SetStartPosition();
    void SetPosition(Transform* target);
    void SetPositionAndRotation(Transform* target);
    // The room the player last entered; null when the rooms are not known.
    Chunk* LastChunk() const;

    // Modes and screens.
    void SetActiveCashRainState(bool isActive);
    void SetActiveCashRainTrigger(bool isActive);
    void ClearCashRainStack();
    void StartUpgradeCharacteristics();
    void StopUpgradeCharacteristics();
    void SetActiveUpgradeVC(bool isActive);

    // Look selection.
    void StartedSelectSkin();
    void EndStartedSelectSkin(bool isFirstPlay);
    void StartSelectSkin();
    void StartSelectMesh();
    void StopSelectSkin();
    void StopStartedSelectSkin();
    void SelectSkin(int number);
    void SelectColor(int number);
    void NextColor();
    void PrevColor();
    void SetVisualModule(VisualModule* vm);
    void SendCharacterSelecctionAnalytic(bool isFemale);

    // Head bar.
    void FillProgress(std::function<void()> OnEndFill, std::function<void()> OnReset) override;
    void EmptyProgress() override;
    void EmptyInstantly();
    void AllowFillProgress() { _isCanFillProgress = true; }
    void DisallowFillProgress();
    bool IsCanFillProgress() const { return _isCanFillProgress; }

    // Arrow.
    void EnableArrow(Building* building);
    // The visiting trader: shown only until the trader's screen has been seen once.
    void EnableArrow(Transform* trader, Event<>& onStartReward);

    // Storages.
    void TakeFromStorage(Storage* storage);
    void StopTakeFromStorage();
    bool IsTakingFromStorage() const;
    void InitStack(std::vector<ResourceCount> list);

protected:
    void LoadData() override;

private:
    void EndLoadData();
    void CheckDollarPickup(Resource* resource);
    bool IsLanding(const IStackable* item) const;
    void ForgetLanding(const IStackable* item);
    Routine InitStackRoutine(std::vector<ResourceCount> list);
    Routine TakeFromStorageRoutine(Ref<Storage> storage);
    MultiColumnJointStack* StackOf(StackType type) const;
    MoneyModule& WalletOf(StackType type);
    void SetJoystickActive(bool isActive);
    void FlyStandIn(Resource* resource, Transform* parent, glm::vec3 localPosition);

    Ref<FixedJoystick> _joystick;
    long long _standInFrame = -1;
    RoutineHandle _takeFromStorageRoutine;
    // Items on their way onto the main stack: each one's unit reaches the wallet when it lands.
    std::vector<Ref<Resource3D>> _landingItems;
    // Reward units promised and not yet sent, and reward items in the air with what each carries.
    std::vector<ResourceCount> _heldReward;
    struct RewardFlight {
        Ref<Resource3D> item;
        Resource* kind;
        int units;
    };
    std::vector<RewardFlight> _rewardFlights;
    bool _isCanFillProgress = true;
    EventHandlerId _startMoveId = 0, _stopMoveId = 0, _moveId = 0;
};
