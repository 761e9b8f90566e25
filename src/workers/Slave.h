// A hired worker: walks between the farms and the worker houses, carrying crypto on its back; levels raise its speed
// and load.
#pragma once
#include <memory>
#include <vector>
#include "core/ResourceCount.h"
#include "platform/Routine.h"
#include "upgrades/ObjectData.h"
#include "upgrades/SlaveUpgradeStage.h"
#include "upgrades/UpgradeStageSettings.h"
#include "workers/BaseBot.h"
#include "workers/SlaveBehaviorInstruction.h"

class Farm;
class SlaveHouse;

// Level 0: not hired, the object stays hidden (its record is still kept). Level 1 is the hire;
// every further level adds speed and load. The worker's own object is its body: hiding it ends
// the behaviour's routines, which run on this component.
class Slave : public BaseBot<SlaveData, SlaveUpgradeStage, SlaveUpgradeStageSettings> {
public:
    Slave();
    ~Slave() override;

    // Scene data.
    std::vector<Resource*> targetResources;
    float spendResourceTime = 0.2f;
    Transform* baseSlave = nullptr;
    float StartSearchResourceDelay = 0.5f;
    float DelayGoToStorage = 0.5f;
    float DelaySearchNewResource = 0.3f;
    // The house makes it true when enough farms are open.
    bool AvaibleToBuy = false;
    // A walk that does not arrive is given up after this many seconds (plus the walk's own time).
    float walkTimeout = 10.0f;

    std::unique_ptr<SlaveBehaviorInstruction> slaveBehaviorInstruction;
    std::vector<Farm*> _farms;
    std::vector<SlaveHouse*> _slaveHouses;
    bool _isLoaded = false;
    bool _isActive = false;

    // The house hands over where the worker collects and delivers.
    void Init(std::vector<Farm*> farms, std::vector<SlaveHouse*> slaveHouses);
    // Shows or hides a hired worker; showing restarts its work from a search.
    void SetActive(bool isActive);
    void SetConfig(float stageIncrease, float startStep, int startUpgradePrice, float stepUpgradeIncrease,
                   float defaultSpeedUpgrade, float startSpeed, int defaultInventoryUpgrade, int startInventory);

    float MoveSpeed() const;
    int MaxCountResources() const;
    bool IsHired() const { return _isActive; }
    // Items kept in the save, put back on the stack once it is built.
    void SetSavedCargo(std::vector<ResourceCount> counts);
    // What the worker carries now, and what is still waiting to be put back on its stack.
    std::vector<ResourceCount> CarriedResources() const;

    // Upgradable object.
    bool IsAbleToUpgrade() override;
    void Upgrade(IUpgradePayer& player) override;
    UpgradeButtonType ButtonType() const override { return UpgradeButtonType::Slave; }
    std::vector<UpgradeDescription> GetUpgradeDescription() override;
    void Awake() override;
    void Initialize() override;

    // Bot.
    IStackable* SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                           std::function<void(IStackable*)> OnEndMove, bool isPlayAnimation) override;
    void AddMoney(Resource3D* resource3D) override;
    void SetSpeed(float newSpeed) override;

protected:
    void OnBuyHandler() override;
    void OnUpgradeHandler() override;
    void LoadData() override;

private:
    void BuildBehaviour();
    // The stack's level follows the worker's, so its capacity is the worker's load.
    void SyncStack();
    void ApplyLevelToBehaviour();
    Routine CreationRoutine();
    void StartWorkWhenReady();

    bool _stackReady = false;
    std::vector<ResourceCount> _savedCargo;
};
