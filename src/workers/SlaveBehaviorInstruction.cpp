/*
 * Runs a bot's work as nested routines on its owner component: MainLoop collects until full, walks
 * to a storage and unloads, while StopRoutine only delivers what is left and then reports OnStop.
 * A touched item goes from the trigger zone through AddMoney to the owner, and is counted in
 * TakeResource once the stack reports it. That tally, _resourceCounts, decides when the bot is
 * full or empty, and Unload lowers it again. Event handlers and routines meet in shared fields
 * such as _isGoToResource, _walkArrived and _walkDeadline, which the wait conditions poll. Init
 * has to run before StartWork, because it fills the stack and zone references the routines read.
 */
#include "workers/SlaveBehaviorInstruction.h"
#include <algorithm>
#include "core/Resource.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "player/MultiColumnJointStack.h"
#include "player/Resource3D.h"
#include "production/Farm.h"
#include "production/Storage.h"
#include "workers/MoveNMModule.h"
#include "workers/SlaveHouse.h"
#include "workers/SlaveTriggerModule.h"
#include "workers/SlaveVisualModule.h"

const char* SlaveBehaviorStateName(SlaveBehaviorState state) {
    switch (state) {
        case SlaveBehaviorState::Idle: return "idle";
        case SlaveBehaviorState::Searching: return "searching";
        case SlaveBehaviorState::Collecting: return "collecting";
        case SlaveBehaviorState::Deciding: return "deciding";
        case SlaveBehaviorState::WaitingForStorage: return "waitingForStorage";
        case SlaveBehaviorState::WalkingToStorage: return "walkingToStorage";
        case SlaveBehaviorState::Unloading: return "unloading";
        case SlaveBehaviorState::Stopping: return "stopping";
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler
    // that warns about unhandled enum values can point at a newly added state.
    return "idle";
}

// Only stores what it is given; nothing is subscribed or started until Init and StartWork.
SlaveBehaviorInstruction::SlaveBehaviorInstruction(SlaveTriggerModule* triggerModule, MoveNMModule* moveModule,
                                                   SlaveVisualModule* visualModule, MultiColumnJointStack* stackModule,
                                                   SlaveSettings settings, Component* owner,
                                                   std::vector<SlaveHouse*> slaveHouses, std::vector<Farm*> farms,
                                                   std::vector<Resource*> targetResources)
    : _owner(owner),
      _triggerModule(triggerModule),
      _moveModule(moveModule),
      _visualModule(visualModule),
      _stackModule(stackModule),
      _targetResources(std::move(targetResources)),
      _farms(std::move(farms)),
      _slaveHouses(std::move(slaveHouses)),
      _slaveSettings(settings) {}

// Routines and handlers hold this object's address, so they are ended and removed before its
// members go. The stack and the zone are reached through references because either may already be
// destroyed. The move handlers have ids only after Init, hence the check of _initialized.
SlaveBehaviorInstruction::~SlaveBehaviorInstruction() {
    StopWork();
    Unwatch();
    if (MultiColumnJointStack* stack = _stackRef.Get()) stack->OnAddResource.Unsubscribe(_stackAddId);
    if (SlaveTriggerModule* zone = _triggerRef.Get()) {
        zone->OnEnterResource = nullptr;
        zone->OnExitResource = nullptr;
    }
    if (_moveModule && _initialized) {
        _moveModule->OnStartMove.Unsubscribe(_startMoveId);
        _moveModule->OnMove.Unsubscribe(_moveId);
        _moveModule->OnStopMove.Unsubscribe(_stopMoveId);
    }
}

void SlaveBehaviorInstruction::Init() {
    // A second pass would subscribe twice: every stacked item would be counted double, and the
    // first ids would be lost and could not be unsubscribed.
    if (_initialized) return;
    _initialized = true;
    if (_moveModule) {
        SlaveVisualModule* looks = _visualModule;
        _startMoveId = _moveModule->OnStartMove.Subscribe([looks] {
            if (looks) looks->MoveAnimation();
        });
        _moveId = _moveModule->OnMove.Subscribe([looks](float speed) {
            if (looks) looks->SetSpeedMoveAnimation(speed);
        });
        _stopMoveId = _moveModule->OnStopMove.Subscribe([looks] {
            if (looks) looks->IdleAnimation();
        });
    }
    _stackRef = _stackModule;
    _triggerRef = _triggerModule;
    // Counting hangs on the stack's own event, so picked-up and restored items pass through the
    // same tally.
    if (_stackModule)
        _stackAddId = _stackModule->OnAddResource.Subscribe([this](IStackable* item) {
            if (auto* r = dynamic_cast<Resource3D*>(item)) r->DisableTrigger();
            TakeResource(item);
        });
    _resourceCounts.clear();
}

// --- work ----------------------------------------------------------------------------------

bool SlaveBehaviorInstruction::IsWorking() const {
    // A handle stays set after its routine has run to the end, as StopRoutine does once the bot is
    // empty, so a set handle alone does not prove that work goes on.
    return _owner && ((_mainLoop && _owner->IsRoutineRunning(_mainLoop)) ||
                      (_stopRoutine && _owner->IsRoutineRunning(_stopRoutine)));
}

// The load and its tally survive a restart: a bot that is already full passes straight through
// collecting and goes on to deliver. A null position is allowed; the bot then waits for storage
// where it stands.
void SlaveBehaviorInstruction::StartWork(Transform* defaultPosition) {
    _defaultPosition = defaultPosition;
    if (SlaveTriggerModule* zone = _triggerRef.Get()) {
        zone->_targetResources = _targetResources;
        zone->SetActive(true);
    }
    if (!_owner) return;
    // Only one routine of the script runs at a time: a restart replaces the running one.
    if (_stopRoutine) _owner->StopRoutine(_stopRoutine);
    _stopRoutine.Reset();
    if (_mainLoop) _owner->StopRoutine(_mainLoop);
    _mainLoop = _owner->StartRoutine(MainLoop());
}

// The soft stop: the main loop is replaced by StopRoutine, which keeps running until the load is
// delivered. StopWork is the immediate one.
void SlaveBehaviorInstruction::Stop() {
    if (!_owner) return;
    if (_mainLoop) _owner->StopRoutine(_mainLoop);
    _mainLoop.Reset();
    if (_stopRoutine) _owner->StopRoutine(_stopRoutine);
    _stopRoutine = _owner->StartRoutine(StopRoutine());
}

// Leaves the carried items and their tally as they are and does not raise OnStop.
void SlaveBehaviorInstruction::StopWork() {
    if (!_owner || !_owner->IsAlive()) return;
    if (_mainLoop) _owner->StopRoutine(_mainLoop);
    if (_stopRoutine) _owner->StopRoutine(_stopRoutine);
    _mainLoop.Reset();
    _stopRoutine.Reset();
    _state = SlaveBehaviorState::Idle;
}

// --- counting ------------------------------------------------------------------------------

int SlaveBehaviorInstruction::TotalResourcesCount() const {
    int n = 0;
    for (const ResourceCount& c : _resourceCounts) n += c.count;
    return n;
}

// Only asks; the count rises later, when the stack reports the item, so one that is refused is
// never counted. The limit is a float: with 2.5, a third item is still let in (2 < 2.5), and then
// 3 >= 2.5 means full.
void SlaveBehaviorInstruction::AddMoney(Resource3D* item) {
    if (static_cast<float>(TotalResourcesCount()) < _slaveSettings.maxCountResources) OnAddMoney.Invoke(item);
}

// Keeps one entry per kind, in the order the kinds were first picked up; Unload relies on that
// order. Picking up A, B, A gives A 2, B 1. A kind that was unloaded completely loses its entry
// and joins at the end when it is picked up again.
void SlaveBehaviorInstruction::TakeResource(IStackable* item) {
    if (!item) return;
    if (!_restoring && static_cast<float>(TotalResourcesCount()) >= _slaveSettings.maxCountResources) return;
    Resource* kind = item->GetResource();
    auto it = std::find_if(_resourceCounts.begin(), _resourceCounts.end(),
                           [kind](const ResourceCount& c) { return c.resource == kind; });
    if (it == _resourceCounts.end()) _resourceCounts.emplace_back(kind, 1);
    else ++it->count;
    // A full load ends the walk to the current item: the wait in CollectRoutine polls this flag,
    // and its next pass finds the bot full.
    if (static_cast<float>(TotalResourcesCount()) >= _slaveSettings.maxCountResources) _isGoToResource = false;
}

// Null means that no item came off, either because no handler is set or because the handler
// returned none; Unload accepts both.
IStackable* SlaveBehaviorInstruction::SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                                                 std::function<void(IStackable*)> onEndMove, bool isPlayAnimation) {
    return OnSpendMoney ? OnSpendMoney(resource, parent, localPosition, std::move(onEndMove), isPlayAnimation)
                        : nullptr;
}

void SlaveBehaviorInstruction::RestoreResources(const std::vector<ResourceCount>& counts, Transform& spawnAt) {
    MultiColumnJointStack* stack = _stackRef.Get();
    if (!stack) return;
    // Lifts the limit in TakeResource while the stack reports the saved items, so 5 saved items
    // are all counted even if the limit is now 3. It must be cleared afterwards, or later pickups
    // would ignore the limit too.
    _restoring = true;
    for (const ResourceCount& entry : counts)
        for (int i = 0; entry.resource && i < entry.count; ++i) {
            auto* item = entry.resource->SpawnResource<Resource3D>(spawnAt, nullptr);
            if (!item) continue;
            // The stack reports the item and it is counted; one it refuses is not carried.
            if (!stack->AddItemToStack(item, [](IStackable*) {})) item->Destroy();
        }
    _restoring = false;
}

// --- choices -------------------------------------------------------------------------------

glm::vec3 SlaveBehaviorInstruction::Position() const {
    return _owner ? _owner->transform().position() : glm::vec3(0.0f);
}

// With an empty target list nothing matches, so the bot collects nothing.
bool SlaveBehaviorInstruction::IsTarget(const Resource* kind) const {
    return kind && std::find(_targetResources.begin(), _targetResources.end(), kind) != _targetResources.end();
}

// Unlike NearestResource, this also returns items the bot has given up on for now and items that
// are not a Resource3D.
std::vector<StorableItem*> SlaveBehaviorInstruction::AllResources() const {
    std::vector<StorableItem*> all;
    for (Farm* farm : _farms) {
        if (!farm || !farm->IsActive()) continue;
        for (StorableItem* item : farm->Resources())
            if (item && IsTarget(item->GetResource())) all.push_back(item);
    }
    return all;
}

// Compares straight-line distances, not path lengths, so the choice may turn out to be out of
// reach; CollectRoutine then remembers it and it is skipped here for a while. Null when nothing
// suits.
Resource3D* SlaveBehaviorInstruction::NearestResource() const {
    const glm::vec3 at = Position();
    Resource3D* best = nullptr;
    float bestDistance = 0;
    for (Farm* farm : _farms) {
        if (!farm || !farm->IsActive()) continue;
        for (StorableItem* stored : farm->Resources()) {
            auto* item = dynamic_cast<Resource3D*>(stored);
            if (!item || !IsTarget(item->GetResource()) || Remembered(item)) continue;
            const float d = glm::length(item->transform().position() - at);
            // Strictly nearer only: on equal distances the earlier item wins.
            if (!best || d < bestDistance) {
                best = item;
                bestDistance = d;
            }
        }
    }
    return best;
}

// The answer holds only for the moment of the call. Others may fill the storage during the walk,
// which is why Unload asks for room again before each item.
Storage* SlaveBehaviorInstruction::NearestStorage() const {
    const glm::vec3 at = Position();
    Storage* best = nullptr;
    float bestDistance = 0;
    for (SlaveHouse* house : _slaveHouses) {
        if (!house || !house->IsActive() || !house->HasPlace()) continue;
        Storage* storage = house->SlaveStorage();
        if (!storage || Remembered(storage)) continue;
        const float d = glm::length(storage->transform().position() - at);
        if (!best || d < bestDistance) {
            best = storage;
            bestDistance = d;
        }
    }
    return best;
}

// The argument must not be null: an entry whose object is gone also yields null and would match
// it.
bool SlaveBehaviorInstruction::Remembered(const Component* thing) const {
    const float now = Time::time();
    for (const Unreachable& u : _unreachable)
        if (u.thing.Get() == thing && u.until > now) return true;
    return false;
}

// Expired and dead entries are dropped here, on each new failure, so the list does not grow
// without end. With the default 15 seconds, a target given up at time 100 is a candidate again
// from 115.
void SlaveBehaviorInstruction::Remember(Component* thing) {
    const float now = Time::time();
    std::erase_if(_unreachable, [now](const Unreachable& u) { return !u.thing || u.until <= now; });
    _unreachable.push_back({Ref<Component>(thing), now + unreachableMemory});
    ++_giveUps;
}

// Twice the straight-line time leaves room for a path that bends. With the default timeout, 20
// units at speed 4 give 10 + 2 * 20 / 4 = 20 seconds. The floor of 0.1 keeps a speed of zero from
// dividing by zero.
float SlaveBehaviorInstruction::WalkAllowance(const glm::vec3& to) const {
    const float speed = std::max(_slaveSettings.speed, 0.1f);
    return walkTimeout + 2.0f * glm::length(to - Position()) / speed;
}

void SlaveBehaviorInstruction::Watch(Resource3D* target) {
    // One item is watched at a time. Without this the old subscription's id would be overwritten,
    // and taking the old item could end the walk to the new one.
    Unwatch();
    _watched = target;
    if (!target) return;
    // Taken by anybody (the player, another bot, this bot): the walk to it ends.
    _watchId = target->OnTake.Subscribe([this] { _isGoToResource = false; });
}

void SlaveBehaviorInstruction::Unwatch() {
    if (Resource3D* old = _watched.Get()) old->OnTake.Unsubscribe(_watchId);
    _watched.Reset();
    _watchId = 0;
}

// --- routines ------------------------------------------------------------------------------

Routine SlaveBehaviorInstruction::MainLoop() {
    for (;;) {
        _state = SlaveBehaviorState::Searching;
        // Set again on every round, because CollectRoutine removes the handler when the bot is
        // full.
        if (SlaveTriggerModule* zone = _triggerRef.Get())
            zone->OnEnterResource = [this](Resource3D* item) { AddMoney(item); };
        co_await WaitForSeconds(_slaveSettings.startSearchResourceDelay);

        _state = SlaveBehaviorState::Collecting;
        co_await CollectRoutine();

        // Delivers in as many trips as it takes. If 5 items meet a storage with room for 2, the
        // remaining 3 go to the next storage found; if there is none, the bot is no longer full
        // and returns to collecting.
        for (;;) {
            _state = SlaveBehaviorState::Deciding;
            if (TotalResourcesCount() == 0) break;
            // Held as a reference because the storage may be destroyed while the routines below
            // are waiting.
            Ref<Storage> storage = NearestStorage();
            if (storage) {
                co_await WalkToStorage(storage);
                if (_walkArrived) co_await Unload(storage);
                continue;
            }
            // A part load need not wait for room, since there is still space to collect more; only
            // a full bot has to.
            if (!IsFull()) break;
            co_await WalkToDefaultAndWait();
            storage = NearestStorage();
            co_await WaitForSeconds(_slaveSettings.delayGoToStorage);
            if (!storage) continue;
            co_await WalkToStorage(storage);
            if (_walkArrived) co_await Unload(storage);
        }
    }
}

// Never collects. Unlike MainLoop it waits for room even with a part load, because it can end only
// when the tally is empty. After a failed walk the storage is remembered, so the next pass picks
// another or waits.
Routine SlaveBehaviorInstruction::StopRoutine() {
    for (;;) {
        _state = SlaveBehaviorState::Stopping;
        if (TotalResourcesCount() == 0) {
            _state = SlaveBehaviorState::Idle;
            OnStop.Invoke();
            co_return;
        }
        Ref<Storage> storage = NearestStorage();
        if (!storage) {
            co_await WalkToDefaultAndWait();
            storage = NearestStorage();
            co_await WaitForSeconds(_slaveSettings.delayGoToStorage);
            if (!storage) continue;
        }
        co_await WalkToStorage(storage);
        if (_walkArrived) co_await Unload(storage);
    }
}

// Returns only when the bot is full; with a part load and no item in sight it keeps searching at
// intervals.
Routine SlaveBehaviorInstruction::CollectRoutine() {
    for (;;) {
        if (IsFull()) {
            // From here on, touching an item no longer asks for it, until MainLoop starts the next
            // round.
            if (SlaveTriggerModule* zone = _triggerRef.Get()) zone->OnEnterResource = nullptr;
            _isGoToResource = false;
            co_return;
        }
        Resource3D* target = NearestResource();
        if (!target) {
            co_await WaitForSeconds(_slaveSettings.delaySearchNewResource);
            continue;
        }
        // Raised before watching and walking begin, so that a take reported from then on lowers it
        // and is not overwritten.
        _isGoToResource = true;
        Watch(target);
        if (_moveModule) _moveModule->MoveTo(target->transform());
        _walkDeadline = Time::time() + WalkAllowance(target->transform().position());
        // Ends when the item is taken, the load becomes full, the item is destroyed or the time is
        // up. Only the last case leaves both the flag and the item in place, which is what the
        // next test looks for.
        co_await WaitWhile([this] { return _isGoToResource && _watched && Time::time() < _walkDeadline; });
        if (_isGoToResource && _watched) {
            // Not reached in time (no way there, or always crowded out): leave it for a while.
            Remember(_watched.Get());
            _isGoToResource = false;
        }
        // The pause before the next target; a target that no longer exists (taken and then
        // spent, say) is dropped at once and the search goes on.
        _walkDeadline = Time::time() + _slaveSettings.delaySearchNewResource;
        co_await WaitUntil([this] { return !_watched || Time::time() >= _walkDeadline; });
        Unwatch();
    }
}

// The outcome is left in _walkArrived, which callers read right after awaiting. A storage that no
// longer exists counts as not arrived and is not remembered.
Routine SlaveBehaviorInstruction::WalkToStorage(Ref<Storage> storage) {
    _state = SlaveBehaviorState::WalkingToStorage;
    _walkArrived = false;
    _walkTarget = storage;
    Storage* s = storage.Get();
    if (!s) co_return;
    if (_moveModule) _moveModule->MoveTo(s->transform());
    _walkDeadline = Time::time() + WalkAllowance(s->transform().position());
    co_await WaitUntil([this] {
        Storage* target = _walkTarget.Get();
        if (!target) return true;
        SlaveTriggerModule* zone = _triggerRef.Get();
        // Both tests are needed: the zone only tells that the bot is on some storage, and the
        // distance under 2 units ties that to the chosen one.
        _walkArrived = zone && zone->IsOnStorage() && glm::length(target->transform().position() - Position()) < 2.0f;
        return _walkArrived || Time::time() >= _walkDeadline;
    });
    // The move order stays in force during this half second, so the bot can come closer before it
    // is stopped.
    if (_walkArrived) co_await WaitForSeconds(0.5f);
    else if (Storage* target = _walkTarget.Get()) Remember(target);
    // Needed after a failure too, or the bot would keep heading for a storage it has given up.
    if (_moveModule) _moveModule->StopMove();
}

Routine SlaveBehaviorInstruction::WalkToDefaultAndWait() {
    _state = SlaveBehaviorState::WaitingForStorage;
    if (_moveModule && _defaultPosition) _moveModule->MoveTo(*_defaultPosition);
    co_await WaitForStorage();
}

Routine SlaveBehaviorInstruction::WaitForStorage() {
    for (bool first = true;; first = false) {
        // Stops within 1 unit of the waiting place, and only while moving, so that the order is
        // not repeated on every check.
        if (_defaultPosition && _moveModule && _moveModule->IsMove() &&
            glm::length(_defaultPosition->position() - Position()) < 1.0f)
            _moveModule->StopMove();
        // The first check never ends the wait.
        if (!first && NearestStorage()) co_return;
        // Sets the pace of the polling; since the first pass cannot return, the wait lasts at
        // least this long.
        co_await WaitForSeconds(0.1f);
    }
}

Routine SlaveBehaviorInstruction::Unload(Ref<Storage> storage) {
    _state = SlaveBehaviorState::Unloading;
    for (;;) {
        // Fetched and checked anew for each item, because during the pause the storage may vanish
        // or be filled by others.
        Storage* s = storage.Get();
        if (TotalResourcesCount() == 0 || !s || !s->HasPlace()) co_return;
        // The kind picked up first leaves first.
        ResourceCount& first = _resourceCounts.front();
        // Read before the next line, which may erase the entry and leave the reference dangling.
        // The count drops before the item is handed over, so the loop comes to an end even if the
        // stack yields nothing.
        Resource* kind = first.resource;
        if (--first.count <= 0) _resourceCounts.erase(_resourceCounts.begin());
        const glm::vec3 place = s->GetPosition();
        // The callback may run after this routine has ended, so it holds a reference to the
        // storage and nothing of the bot.
        Ref<Storage> target = s;
        IStackable* item = SpendMoney(
            kind, &s->transform(), place,
            [target](IStackable* arrived) {
                if (Storage* into = target.Get()) into->EndTakeResource(dynamic_cast<StorableItem*>(arrived));
            },
            true);
        // Nothing came off the stack (it held less than counted): nothing to place.
        if (auto* stored = dynamic_cast<StorableItem*>(item)) {
            // The storage is told of the item at once; EndTakeResource follows only when the move
            // has ended.
            s->AddResource(stored);
            ++_delivered;
        }
        co_await WaitForSeconds(_slaveSettings.spendResourceTime);
    }
}
