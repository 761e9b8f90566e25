/*
 * Runs a hired worker: it keeps the level's speed and load limit in step across the legs, the
 * stack and the behaviour object that does the actual work. Loading or first-time initialisation
 * builds the behaviour and sets _isLoaded; only then does the routine started in Awake prepare the
 * stack, put saved cargo back and start the work. Later upgrades push the new numbers into the
 * parts that already exist. _isActive records whether the worker is hired, not whether its body is
 * shown.
 */
#include "workers/Slave.h"
#include <fmt/format.h>
#include "core/Resource.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/Transform.h"
#include "player/IStackable.h"
#include "player/MultiColumnJointStack.h"
#include "player/Resource3D.h"
#include "workers/SlaveHouse.h"

Slave::Slave() = default;
Slave::~Slave() = default;

void Slave::Init(std::vector<Farm*> farms, std::vector<SlaveHouse*> slaveHouses) {
    _farms = std::move(farms);
    _slaveHouses = std::move(slaveHouses);
    // Works in either order with loading: a behaviour that exists gets the lists now, a later one
    // takes them from the fields in BuildBehaviour.
    if (SlaveBehaviorInstruction* b = slaveBehaviorInstruction.get()) {
        b->_farms = _farms;
        b->_slaveHouses = _slaveHouses;
    }
}

void Slave::SetActive(bool isActive) {
    // A worker that is not hired ignores both showing and hiding. Hiding leaves _isActive alone,
    // so a later SetActive(true) can resume the work.
    if (!_isActive) return;
    GameObject& body = baseSlave ? baseSlave->gameObject() : gameObject();
    if (!isActive) {
        moveModule.StopMove();
        if (slaveBehaviorInstruction) slaveBehaviorInstruction->StopWork();
        body.SetActive(false);
        return;
    }
    body.SetActive(true);
    StartWorkWhenReady();
}

void Slave::SetConfig(float stageIncrease, float startStep, int startUpgradePrice, float stepUpgradeIncrease,
                      float defaultSpeedUpgrade, float startSpeed, int defaultInventoryUpgrade, int startInventory) {
    UpgradeSettings.StartPrice = startUpgradePrice;
    // The period is cut to a whole number and anything below 2 becomes 1: 3.8 gives every 3
    // levels, 1.5 gives every level.
    UpgradeSettings.SetIncreaseXAdditionPeriod(static_cast<int>(stepUpgradeIncrease));
    UpgradeSettings.IncreaseXAdditionValue = stageIncrease;
    UpgradeSettings.PriceX = startStep;
    UpgradeSettings.StartSpeed = startSpeed;
    UpgradeSettings.SpeedUpgradeStep = defaultSpeedUpgrade;
    UpgradeSettings.StartCapacity = startInventory;
    UpgradeSettings.CapacityUpgradeStep = defaultInventoryUpgrade;
}

// Before a stage exists the level-0 settings answer, so speed and load limit can be read at any
// time.
float Slave::MoveSpeed() const { return _currentStage ? _currentStage->MoveSpeed() : UpgradeSettings.StartSpeed; }

int Slave::MaxCountResources() const {
    return _currentStage ? _currentStage->MaxCountResources() : UpgradeSettings.StartCapacity;
}

void Slave::SetSavedCargo(std::vector<ResourceCount> counts) {
    _savedCargo = std::move(counts);
    // Cargo can arrive before the stack is set up. It then waits in _savedCargo for
    // StartWorkWhenReady; afterwards it is restored at once.
    if (_stackReady && slaveBehaviorInstruction) {
        std::vector<ResourceCount> restore = std::move(_savedCargo);
        // A moved-from vector has no guaranteed content. Clearing it keeps CarriedResources from
        // counting the restored items twice.
        _savedCargo.clear();
        if (Transform* at = baseSlave ? baseSlave : &transform())
            slaveBehaviorInstruction->RestoreResources(restore, *at);
    }
}

std::vector<ResourceCount> Slave::CarriedResources() const {
    // Starts from the cargo still waiting to be restored, so a save made before the stack is ready
    // does not lose it. Kinds are merged: 3 waiting and 2 carried of one resource give a single
    // entry of 5.
    std::vector<ResourceCount> all = _savedCargo;
    if (slaveBehaviorInstruction)
        for (const ResourceCount& c : slaveBehaviorInstruction->_resourceCounts) {
            auto it =
                std::find_if(all.begin(), all.end(), [&c](const ResourceCount& a) { return a.resource == c.resource; });
            if (it == all.end()) all.push_back(c);
            else it->count += c.count;
        }
    return all;
}

// --- levels --------------------------------------------------------------------------------

bool Slave::IsAbleToUpgrade() {
    if (!AvaibleToBuy) return false;
    return BaseBot::IsAbleToUpgrade();
}

void Slave::Upgrade(IUpgradePayer& player) {
    BaseBot::Upgrade(player);
    // Must follow the base call, so that MoveSpeed reads the level just reached.
    SetSpeed(MoveSpeed());
}

void Slave::SetSpeed(float newSpeed) {
    BaseBot::SetSpeed(newSpeed);
    if (slaveBehaviorInstruction) slaveBehaviorInstruction->SetSpeed(newSpeed);
}

void Slave::OnUpgradeHandler() {
    BaseBot::OnUpgradeHandler();
    SyncStack();
    ApplyLevelToBehaviour();
}

void Slave::OnBuyHandler() {
    BaseBot::OnBuyHandler();
    gameObject().SetActive(true);
    SetSpeed(MoveSpeed());
    // From here on SetActive has an effect.
    _isActive = true;
    // A hire by the house sets the level without the upgrade steps: load and stack follow here.
    SyncStack();
    ApplyLevelToBehaviour();
}

void Slave::ApplyLevelToBehaviour() {
    // Nothing is lost when there is no behaviour yet: BuildBehaviour reads the same speed and load
    // limit when it creates one.
    if (!slaveBehaviorInstruction) return;
    slaveBehaviorInstruction->SetMaxCountResources(static_cast<float>(MaxCountResources()));
    slaveBehaviorInstruction->SetSpeed(MoveSpeed());
}

void Slave::SyncStack() {
    MultiColumnJointStack* stack = stackModule.Get();
    if (!stack) return;
    // The stack gets the start capacity, the step and the level separately, not the finished
    // MaxCountResources, so a change to the capacity rule has to reach both. SetCharacteristics
    // comes last, after its inputs are in place.
    stack->SetStartCapactiy(UpgradeSettings.StartCapacity, static_cast<float>(UpgradeSettings.CapacityUpgradeStep));
    stack->SetLevel(std::max(_level, 0));
    stack->SetCharacteristics();
}

void Slave::LoadData() {
    BaseBot::LoadData();
    if (_level == 0 && _isActive) {
        // Hired by the house a moment ago, but its own record says not hired: the record wins.
        _isActive = false;
        if (slaveBehaviorInstruction) slaveBehaviorInstruction->StopWork();
        moveModule.StopMove();
        gameObject().SetActive(false);
    }
    SyncStack();
    BuildBehaviour();
    // Set only after the behaviour exists, because this flag releases CreationRoutine, which goes
    // on to start the work.
    _isLoaded = true;
}

void Slave::Initialize() {
    if (_level > 0 && !Data) {
        // Hired by its house while the save was read, and the save had no record of its own
        // (written before workers were kept): the hire stands.
        Data = std::make_shared<SlaveData>(_level, _currentPrice);
    } else {
        BaseBot::Initialize();
        // Made after the base call, so the record holds the level and price that call leaves
        // behind.
        Data = std::make_shared<SlaveData>(_level, _currentPrice);
    }
    SyncStack();
    BuildBehaviour();
    _isLoaded = true;
}

void Slave::BuildBehaviour() {
    const SlaveSettings settings{MoveSpeed(),       StartSearchResourceDelay, DelayGoToStorage,
                                 spendResourceTime, DelaySearchNewResource,   static_cast<float>(MaxCountResources())};
    if (slaveBehaviorInstruction) {
        // Built already (a second load): what it carries stays counted.
        slaveBehaviorInstruction->_slaveSettings = settings;
        slaveBehaviorInstruction->_farms = _farms;
        slaveBehaviorInstruction->_slaveHouses = _slaveHouses;
        return;
    }
    auto b = std::make_unique<SlaveBehaviorInstruction>();
    // The behaviour receives plain pointers to this worker's own members, and its callbacks
    // capture this. The worker owns it and must outlive it, and must not be moved in memory.
    b->_owner = this;
    b->_triggerModule = triggerModule.Get();
    b->_moveModule = &moveModule;
    b->_visualModule = &visualModule;
    b->_stackModule = stackModule.Get();
    b->_farms = _farms;
    b->_slaveHouses = _slaveHouses;
    b->_targetResources = targetResources;
    b->_slaveSettings = settings;
    b->walkTimeout = walkTimeout;
    b->OnAddMoney.Subscribe([this](Resource3D* item) { AddMoney(item); });
    // A single function rather than an event, because the behaviour needs the removed item back as
    // a return value.
    b->OnSpendMoney = [this](Resource* resource, Transform* parent, glm::vec3 local,
                             std::function<void(IStackable*)> onEnd,
                             bool animate) { return SpendMoney(resource, parent, local, std::move(onEnd), animate); };
    // Init runs once all fields and callbacks are set. The member is assigned only afterwards, so
    // until then the worker's other methods still see no behaviour.
    b->Init();
    slaveBehaviorInstruction = std::move(b);
}

// --- body ----------------------------------------------------------------------------------

void Slave::Awake() {
    BaseBot::Awake();
    if (SlaveTriggerModule* zone = triggerModule.Get()) zone->SetActive(false);
    StartRoutine(CreationRoutine());
}

Routine Slave::CreationRoutine() {
    co_await WaitUntil([this] { return _isLoaded; });
    StartWorkWhenReady();
}

void Slave::StartWorkWhenReady() {
    // SetActive(true) may come before the data is loaded. The routine waits for _isLoaded and then
    // calls this method again.
    if (!_isLoaded) {
        StartRoutine(CreationRoutine());
        return;
    }
    if (!_stackReady) {
        // The stack is initialised once, however often the worker is hidden and shown. The
        // capacity is set before the saved items go on, and the flag lets SetSavedCargo restore
        // directly from now on.
        _stackReady = true;
        if (MultiColumnJointStack* stack = stackModule.Get()) {
            stack->Init(baseSlave ? baseSlave : &transform());
            SyncStack();
        }
        if (!_savedCargo.empty() && slaveBehaviorInstruction) {
            std::vector<ResourceCount> restore = std::move(_savedCargo);
            _savedCargo.clear();
            slaveBehaviorInstruction->RestoreResources(restore, baseSlave ? *baseSlave : transform());
        }
    }
    if (slaveBehaviorInstruction) slaveBehaviorInstruction->StartWork(defaultPosition);
}

IStackable* Slave::SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                              std::function<void(IStackable*)> OnEndMove, bool isPlayAnimation) {
    MultiColumnJointStack* stack = stackModule.Get();
    if (!stack) return nullptr;
    return stack->RemoveItemFromStack(
        parent, localPosition,
        [end = std::move(OnEndMove)](IStackable* item) {
            // Callers may pass no callback; calling an empty std::function would throw.
            if (end) end(item);
        },
        [resource](IStackable* item) { return item && item->GetResource() == resource; }, isPlayAnimation);
}

void Slave::AddMoney(Resource3D* resource3D) {
    MultiColumnJointStack* stack = stackModule.Get();
    if (stack && resource3D) stack->AddItemToStack(resource3D, [](IStackable*) {});
}

std::vector<UpgradeDescription> Slave::GetUpgradeDescription() {
    const SlaveUpgradeStageSettings& s = _currentStage ? _currentStage->Settings() : UpgradeSettings;
    const float start = _currentStage ? _currentStage->StartSpeed : UpgradeSettings.StartSpeed;
    const float speedStep = _currentStage ? _currentStage->SpeedUpgradeStep : s.SpeedUpgradeStep;
    const int capacityStep = _currentStage ? _currentStage->CapacityUpgradeStep : s.CapacityUpgradeStep;
    // Speed is shown relative to the start speed and cut to a whole percent: 3.0 against a start
    // of 2.0 reads 150%. A start speed of 0 or less shows 0% instead of dividing by it. The step
    // is a fraction, so 0.25 reads (+25%).
    const int percent = start > 0 ? static_cast<int>(MoveSpeed() / start * 100.0f) : 0;
    return {UpgradeDescription{"速度:", fmt::format("{0}%", percent), fmt::format("(+{0:.7g}%)", speedStep * 100.0f)},
            UpgradeDescription{"存储量:", fmt::format("{0}", MaxCountResources()),
                               fmt::format("(+{0})", capacityStep)}};
}
