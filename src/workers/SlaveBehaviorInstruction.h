// What a bot does: collect the nearest farm items until full, carry them to the nearest worker-house storage with room,
// unload, again.
#pragma once
#include <functional>
#include <vector>
#include <glm/vec3.hpp>
#include "core/ResourceCount.h"
#include "platform/Event.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "workers/SlaveSettings.h"

class Farm;
class GameObject;
class IStackable;
class MoveNMModule;
class MultiColumnJointStack;
class Resource;
class Resource3D;
class SlaveHouse;
class SlaveTriggerModule;
class SlaveVisualModule;
class StorableItem;
class Storage;
class Transform;

enum class SlaveBehaviorState {
    Idle,
    Searching,
    Collecting,
    Deciding,
    WaitingForStorage,
    WalkingToStorage,
    Unloading,
    Stopping
};
const char* SlaveBehaviorStateName(SlaveBehaviorState state);

// A plain object owned by a bot: its routines run on the owner component, so they end when
// the owner's object is hidden or destroyed.
class SlaveBehaviorInstruction {
public:
    using SpendMoneyFn = std::function<IStackable*(Resource* resource, Transform* parent, glm::vec3 localPosition,
                                                   std::function<void(IStackable*)> onEndMove, bool isPlayAnimation)>;

    SlaveBehaviorInstruction() = default;
    SlaveBehaviorInstruction(SlaveTriggerModule* triggerModule, MoveNMModule* moveModule,
                             SlaveVisualModule* visualModule, MultiColumnJointStack* stackModule,
                             SlaveSettings settings, Component* owner, std::vector<SlaveHouse*> slaveHouses,
                             std::vector<Farm*> farms, std::vector<Resource*> targetResources);
    ~SlaveBehaviorInstruction();
    SlaveBehaviorInstruction(const SlaveBehaviorInstruction&) = delete;
    SlaveBehaviorInstruction& operator=(const SlaveBehaviorInstruction&) = delete;

    Event<Resource3D*> OnAddMoney;
    SpendMoneyFn OnSpendMoney;
    Event<> OnStop;

    Component* _owner = nullptr;
    SlaveTriggerModule* _triggerModule = nullptr;
    MoveNMModule* _moveModule = nullptr;
    SlaveVisualModule* _visualModule = nullptr;
    MultiColumnJointStack* _stackModule = nullptr;
    std::vector<ResourceCount> _resourceCounts;
    std::vector<Resource*> _targetResources;
    bool _isGoToResource = false;
    std::vector<Farm*> _farms;
    std::vector<SlaveHouse*> _slaveHouses;
    SlaveSettings _slaveSettings;
    Transform* _defaultPosition = nullptr;
    // A walk that has not arrived after this long (plus twice the straight walk's time) is
    // given up: the item or storage is left alone for a while and the bot plans again.
    float walkTimeout = 10.0f;
    float unreachableMemory = 15.0f;

    void Init();
    void StartWork(Transform* defaultPosition);
    void Stop();
    // Halts every routine of the script (the owner is hidden or the script is replaced).
    void StopWork();

    // The touch handler: asks the owner to stack an item while there is room.
    void AddMoney(Resource3D* item);
    // The stack's report of an accepted item: counts it.
    void TakeResource(IStackable* item);
    IStackable* SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                           std::function<void(IStackable*)> onEndMove, bool isPlayAnimation);
    // Puts saved items back on the stack and counts them, whatever the limit.
    void RestoreResources(const std::vector<ResourceCount>& counts, Transform& spawnAt);

    int TotalResourcesCount() const;
    bool IsFull() const { return static_cast<float>(TotalResourcesCount()) >= _slaveSettings.maxCountResources; }
    std::vector<StorableItem*> AllResources() const;
    Resource3D* NearestResource() const;
    Storage* NearestStorage() const;
    void SetMaxCountResources(float count) { _slaveSettings.maxCountResources = count; }
    void SetSpeed(float speed) { _slaveSettings.speed = speed; }

    SlaveBehaviorState State() const { return _state; }
    int Delivered() const { return _delivered; }
    int GiveUps() const { return _giveUps; }
    bool IsWorking() const;

private:
    Routine MainLoop();
    Routine StopRoutine();
    Routine CollectRoutine();
    Routine WalkToStorage(Ref<Storage> storage);
    Routine WaitForStorage();
    Routine Unload(Ref<Storage> storage);
    Routine WalkToDefaultAndWait();

    glm::vec3 Position() const;
    bool IsTarget(const Resource* kind) const;
    void Watch(Resource3D* target);
    void Unwatch();
    bool Remembered(const Component* thing) const;
    void Remember(Component* thing);
    float WalkAllowance(const glm::vec3& to) const;

    RoutineHandle _mainLoop;
    RoutineHandle _stopRoutine;
    SlaveBehaviorState _state = SlaveBehaviorState::Idle;
    bool _initialized = false;
    bool _restoring = false;
    int _delivered = 0;
    int _giveUps = 0;

    // The target item being walked to, and its take subscription.
    Ref<Resource3D> _watched;
    EventHandlerId _watchId = 0;
    Ref<Storage> _walkTarget;
    bool _walkArrived = false;
    float _walkDeadline = 0;
    // Items and storages a walk could not reach, and until when they are left alone.
    struct Unreachable {
        Ref<Component> thing;
        float until;
    };
    std::vector<Unreachable> _unreachable;
    Ref<MultiColumnJointStack> _stackRef;
    Ref<SlaveTriggerModule> _triggerRef;
    EventHandlerId _stackAddId = 0;
    EventHandlerId _startMoveId = 0, _moveId = 0, _stopMoveId = 0;
};
