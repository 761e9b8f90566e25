/*
 * Joins the player's parts: loading and saving, the carried stacks and the wallets behind them,
 * pickups and payments, the cash rain mode, skin choice and taking from storages. Both load paths
 * end in EndLoadData, which fills the wallet from Data, places the player and starts a routine
 * that rebuilds the pile from the wallet's counts. The wallet holds the amounts and the stack
 * shows them. Units still on their way wait in _landingItems, _heldReward or _rewardFlights, and
 * saving adds them to a copy of the wallet. Init has to come before loading, because the saved
 * room is checked against Chunks.
 */
#include "player/PlayerController.h"
#include <algorithm>
#include <limits>
#include <fmt/format.h>
#include "core/CurrencyType.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "persistence/ReplacedValues.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/FixedJoystick.h"
#include "platform/tween/Tweens.h"
#include "player/CashRainTriggerModule.h"
#include "player/MoneyDisplay.h"
#include "player/MoveCCModule.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerArrow.h"
#include "player/PlayerProgress.h"
#include "player/SkinManager.h"
#include "player/Resource3D.h"
#include "player/TriggerModule.h"
#include "production/Storage.h"
#include "services/AnalyticsEvents.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Building.h"
#include "world/Chunk.h"

PlayerController::PlayerController() = default;

// Drops the three move subscriptions, whose handlers hold a raw pointer to a visual module that
// may be this object's own default one.
PlayerController::~PlayerController() { SetVisualModule(nullptr); }

// Call it once: the handlers added here keep no ids to unsubscribe by, and a second call would add
// them all again.
void PlayerController::Init(FixedJoystick* joystick, std::vector<Chunk*> chunks) {
    _joystick = joystick;
    moneyModule.PrevInit();
    // Both wallets use one resource table. It is copied after PrevInit so that a table set there
    // is the one shared.
    cashRainMoneyModule.listResources = moneyModule.listResources;
    if (MoveCCModule* move = moveModule.Get()) move->Init(joystick, this);
    if (TriggerModule* trigger = triggerModule.Get()) {
        trigger->Init(this);
        trigger->OnEnterStorage.Subscribe([this](Storage* storage) { TakeFromStorage(storage); });
        trigger->OnExitStorage.Subscribe([this] { StopTakeFromStorage(); });
        trigger->OnEnterChunk.Subscribe([this](int number) {
            // Data does not exist until a load or Initialize has made it, so a room entered
            // earlier is not recorded.
            if (Data) Data->lastChunkIndex = number;
        });
    }
    if (CashRainTriggerModule* rain = cashRainTriggerModule.Get()) {
        rain->OnEnterChunk.Subscribe([this](int number) {
            if (Data) Data->lastChunkIndex = number;
        });
        rain->OnEnterResource.Subscribe([this](Resource3D* item) { AddResource(item, StackType::CashRain, nullptr); });
    }
    if (SkinManager* skins = skinManager.Get())
        skins->OnFirstSelectSkin.Subscribe([this] { OnFirstSelectSkin.Invoke(); });
    Chunks = std::move(chunks);
    allowProgressPerformer.Init([this] { AllowFillProgress(); }, [this] { DisallowFillProgress(); }, gameObject().name);
}

// --- loading -------------------------------------------------------------------------------

void PlayerController::LoadData() {
    UpgradableBase::LoadData();
    // Data is read without a check, so the base call must have filled it by now.
    TotalCollectedMoneyCount = Data->totalCollectedMoney;
    EndLoadData();
}

void PlayerController::Initialize() {
    std::vector<ResourceData> counts;
    if (ListResources* table = moneyModule.listResources) {
        // The starting budget must be in the table before its amounts are copied.
        table->CheckToLoadConfig();
        for (const ResourceCount& row : table->resourcesCount) counts.push_back(table->ToData(row));
    }
    // The skin number -1 means that no skin has been chosen; StartedSelectSkin tests for it and
    // opens the first choice.
    Data = std::make_shared<PlayerData>(std::move(counts), 0, 0, 0, SkinSettings(-1, 0, 0), 0, false, false);
    UpgradableBase::Initialize();
    Data->price = CurrentPrice();
    TotalCollectedMoneyCount = 0;
    EndLoadData();
}

void PlayerController::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    MultiColumnJointStack* stack = stackModule.Get();
    if (!settings || !stack) return;
    const auto& c = settings->gameplaySettings.upgrades.upgradeTable.character;
    stack->SetConfig(c.stackLimitUpgradePrice.startUpgradePrice, c.stackLimitUpgradePrice.stepUpgradeIncrease,
                     c.stackLimitUpgradePrice.stageIncrease, c.stackLimitUpgradePrice.startStep, c.startStackLimit,
                     static_cast<float>(c.defaultStackLimitUpgrade));
}

// The order matters: the room index is corrected before SetStartPosition uses it through
// LastChunk, and the wallet is filled before its counts are copied for the stack. Data must
// already be set.
void PlayerController::EndLoadData() {
    // A room number beyond the world's rooms (an older or damaged save) starts in the first room.
    if (Data->lastChunkIndex < 0 || Data->lastChunkIndex >= static_cast<int>(Chunks.size())) {
        // With 3 rooms, a saved index of 3 or -1 is reported and becomes 0. A world without rooms
        // resets it with no report, and LastChunk then returns null.
        if (!Chunks.empty() && Data->lastChunkIndex != 0)
            ReplacedValues::Report(
                "PlayerData.lastChunkIndex",
                fmt::format("PlayerData.lastChunkIndex is {0}, not a room of this world; room 0 is used",
                            Data->lastChunkIndex));
        Data->lastChunkIndex = 0;
    }
    moneyModule.Init(*Data);
    cashRainMoneyModule.InitForCashRain();
    SetStartPosition();
    InitStack(moneyModule.ResourcesCount());
    ClearCashRainStack();
    StartedSelectSkin();
    OnDataLoad.Invoke(*Data);
}

std::shared_ptr<SaveRecord> PlayerController::GetData() {
    if (!Data) return UpgradableBase::GetData();
    // The saved counts are rebuilt from nothing on each call, so units in flight that were added
    // for an earlier save are not added twice.
    Data->resourceCounts.clear();
    if (ListResources* table = moneyModule.listResources)
        for (const ResourceCount& entry : SettledResourceCounts()) Data->resourceCounts.push_back(table->ToData(entry));
    Data->totalCollectedMoney = TotalCollectedMoneyCount;
    return UpgradableBase::GetData();
}

// Gives the wallet as it will be once everything under way has arrived, without changing the
// wallet itself. With 10 units of a kind in it, two items of that kind landing and a reward flight
// of 5, the list says 17.
std::vector<ResourceCount> PlayerController::SettledResourceCounts() {
    std::vector<ResourceCount> counts = moneyModule.ResourcesCount();
    for (const Ref<Resource3D>& landing : _landingItems)
        if (Resource3D* item = landing.Get()) AddCount(counts, item->GetResource(), 1);
    for (const ResourceCount& held : _heldReward) AddCount(counts, held.resource, held.count);
    for (const RewardFlight& f : _rewardFlights)
        if (f.item) AddCount(counts, f.kind, f.units);
    OnCountValueInFlight.Invoke(counts);
    return counts;
}

void PlayerController::AddCount(std::vector<ResourceCount>& counts, Resource* kind, int n) {
    if (!kind || n <= 0) return;
    for (ResourceCount& entry : counts) {
        if (entry.resource != kind) continue;
        // The test is done by subtraction because the sum itself could overflow. With a 32-bit
        // int, a count of 2147483645 plus 5 is over the limit 2147483642 and stops at 2147483647.
        // The early return for n <= 0 keeps the subtraction in range.
        entry.count =
            entry.count > std::numeric_limits<int>::max() - n ? std::numeric_limits<int>::max() : entry.count + n;
        return;
    }
    counts.emplace_back(kind, n);
}

std::vector<IUpgradable*> PlayerController::Upgradables() const { return {stackModule.Get(), moveModule.Get()}; }

// The list is a copy made at load time. Units gained while the routine waits reach the stack by
// their own path and are not laid out a second time from here.
void PlayerController::InitStack(std::vector<ResourceCount> list) {
    StartRoutine([this, list = std::move(list)]() -> Routine { return InitStackRoutine(list); });
}

Routine PlayerController::InitStackRoutine(std::vector<ResourceCount> list) {
    MultiColumnJointStack* stack = stackModule.Get();
    if (stack) stack->Init(basePlayer);
    if (MultiColumnJointStack* rain = cashRainStackModule.Get()) rain->Init(basePlayer);
    if (!stack) co_return;
    while (!stackModule || !stackModule->IsLoaded) co_await NextFrame();
    // Fetched again because frames may have passed, and the pointer taken before the wait may no
    // longer be the current stack.
    stack = stackModule.Get();
    for (const ResourceCount& entry : list) {
        Resource* kind = entry.resource;
        if (!kind) continue;
        // For example, 50 units with 30 visible places give 30 items, and the 20 left go to
        // AddResources. A failed spawn or a refused item ends the loop early without lowering
        // left, so that unit joins the number too.
        int left = entry.count;
        // An item for every place on show (a coin column keeps each coin it can hold as an item).
        while (left > 0 && stack->HasVisualPlaceFor(kind)) {
            Resource3D* item = kind->SpawnResource<Resource3D>(stack->transform(), LastChunk());
            if (!item) break;
            // The landing callback is empty on purpose: the wallet already holds these units, and
            // crediting them here would double the loaded amount.
            if (!stack->AddItemToStack(item, [](IStackable*) {})) {
                item->Destroy();
                break;
            }
            --left;
        }
        // The rest is a number, added in one go; what no column has room for stays in the
        // wallet alone, which keeps the whole amount.
        if (left > 0 && stack->HasPlaceForResource(kind)) stack->AddResources(kind, left);
    }
}

// --- items and money -----------------------------------------------------------------------

MultiColumnJointStack* PlayerController::StackOf(StackType type) const {
    return type == StackType::CashRain ? cashRainStackModule.Get() : stackModule.Get();
}

MoneyModule& PlayerController::WalletOf(StackType type) {
    return type == StackType::CashRain ? cashRainMoneyModule : moneyModule;
}

// Pickup hands the item to the stack, and the stack's landing callback credits the wallet, so the
// amount grows when the item lands and not before. The player is looked up again through self in
// each callback, as it may be gone by then. onAddResource runs after the wallet has the unit, and
// does not run if the stack refuses the item.
void PlayerController::AddResource(Resource3D* item, StackType stackType, std::function<void()> onAddResource) {
    if (!item) return;
    Ref<PlayerController> self(this);
    item->Pickup(this, [self, stackType, onAddResource = std::move(onAddResource)](Resource3D* picked) {
        PlayerController* player = self.Get();
        MultiColumnJointStack* stack = player ? player->StackOf(stackType) : nullptr;
        if (!stack || !picked) return;
        Resource* kind = picked->GetResource();
        // Listed before it can land (a jump may end at once) and forgotten if the stack refuses it.
        const bool saved = stackType == StackType::Main;
        if (saved) player->_landingItems.emplace_back(picked);
        const bool placed = stack->AddItemToStack(picked, [self, stackType, kind, onAddResource](IStackable* landed) {
            PlayerController* p = self.Get();
            if (!p) return;
            // The unit moves from the landing list to the wallet. Left in both, it would be saved
            // twice.
            if (stackType == StackType::Main) p->ForgetLanding(landed);
            p->WalletOf(stackType).AddResource(kind);
            if (onAddResource) onAddResource();
        });
        if (!placed && saved) player->ForgetLanding(picked);
        // Counted when the stack accepts the item, not when it lands. Units that go in as plain
        // numbers do not pass through here.
        if (placed) player->CheckDollarPickup(kind);
    });
}

// Sends a real item if the main stack has a visible place for the kind. Otherwise, or if the spawn
// fails, the unit is counted at once and onAddResource runs before this returns. The wallet gains
// the unit even when there is no stack.
void PlayerController::AddResource(Resource* resource, StackType stackType, std::function<void()> onAddResource) {
    if (!resource) return;
    MultiColumnJointStack* stack = stackModule.Get();
    if (stack && stack->HasVisualPlaceFor(resource)) {
        if (Resource3D* item = resource->SpawnResource<Resource3D>(stack->transform(), LastChunk())) {
            AddResource(item, stackType, std::move(onAddResource));
            // The item overload credits the wallet on landing, so falling through to the lines
            // below would count the unit twice.
            return;
        }
    }
    if (stack) stack->AddResource(resource);
    WalletOf(stackType).AddResource(resource);
    if (onAddResource) onAddResource();
}

// Records units that are owed but not yet flying, so that a save includes them. AddRewardResource
// takes them off again as it launches them.
void PlayerController::HoldReward(Resource* kind, int units) { AddCount(_heldReward, kind, units); }

// One flying item stands for all count units. For a count of 5, the landed item is the first unit
// and the loop in the callback adds 4 more by kind, with onAddResource passed along for each of
// the 5.
void PlayerController::AddRewardResource(Resource* kind, int count, glm::vec3 landingOffset,
                                         std::function<void()> onAddResource) {
    if (!kind || count <= 0) return;
    for (ResourceCount& held : _heldReward)
        if (held.resource == kind) held.count = std::max(0, held.count - count);
    std::erase_if(_heldReward, [](const ResourceCount& c) { return c.count <= 0; });
    Resource3D* item = kind->SpawnResource<Resource3D>(transform(), LastChunk());
    if (!item) {
        // No item to show: the units reach the stack as numbers.
        for (int i = 0; i < count; ++i) AddResource(kind, StackType::Main, onAddResource);
        return;
    }
    // Listed before the jump starts, so that a callback that runs at once finds the entry to
    // erase. Added afterwards, it would stay and be saved on top of the wallet.
    _rewardFlights.push_back({Ref<Resource3D>(item), kind, count});
    Ref<PlayerController> self(this);
    Ref<Resource3D> flying(item);
    item->LocalJumpAlignment(&transform(), landingOffset, [self, flying, kind, count, onAddResource] {
        PlayerController* p = self.Get();
        if (!p) return;
        // Erased before the units are added, so they are not counted in both places. If the item
        // was destroyed in flight, flying is empty and the entry is found by its own empty
        // reference; the units are still paid, by kind.
        std::erase_if(p->_rewardFlights,
                      [&](const RewardFlight& f) { return !f.item || f.item.Get() == flying.Get(); });
        if (Resource3D* landed = flying.Get()) p->AddResource(landed, StackType::Main, onAddResource);
        else p->AddResource(kind, StackType::Main, onAddResource);
        for (int i = 1; i < count; ++i) p->AddResource(kind, StackType::Main, onAddResource);
    });
}

// The total follows dollars picked up and is not lowered by SpendMoney. Any other kind, null
// included, raises OnPickupCoin instead.
void PlayerController::CheckDollarPickup(Resource* resource) {
    if (resource && resource->name == CurrencyTypeName(CurrencyType::Dollar)) TotalCollectedMoneyCount += 1;
    else OnPickupCoin.Invoke();
}

// Pays one unit from the main wallet, whether or not the stack had an item to give. The result is
// the item taken off the pile, or null when the unit was only a number or there was no stack.
IStackable* PlayerController::SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                                         std::function<void(IStackable*)> onEndMove, int, bool isPlayAnimation) {
    MultiColumnJointStack* stack = stackModule.Get();
    IStackable* removed = nullptr;
    // A unit past the visible pile is only a number: the stack hands it over at once, with no item.
    auto countedOnly = std::make_shared<bool>(false);
    if (stack)
        removed = stack->RemoveItemFromStack(
            parent, localPosition,
            [onEndMove, countedOnly](IStackable* item) {
                if (!item) *countedOnly = true;
                if (onEndMove) onEndMove(item);
            },
            [resource](IStackable* item) { return item && item->GetResource() == resource; }, isPlayAnimation);
    // An item taken off while still landing never lands: its unit counts now, then is spent.
    if (removed && IsLanding(removed)) {
        ForgetLanding(removed);
        moneyModule.AddResource(resource);
    }
    moneyModule.SpendMoney(resource);
    // A null result alone does not show that a unit was handed over as a number; the flag does,
    // provided the stack ran the callback during the call above.
    if (!removed && *countedOnly && parent && isPlayAnimation) FlyStandIn(resource, parent, localPosition);
    return removed;
}

bool PlayerController::IsLanding(const IStackable* item) const {
    return std::any_of(_landingItems.begin(), _landingItems.end(), [item](const Ref<Resource3D>& landing) {
        const Resource3D* r = landing.Get();
        return r && static_cast<const IStackable*>(r) == item;
    });
}

// The pointer is compared and not read, so it does not matter whether the item still exists.
void PlayerController::ForgetLanding(const IStackable* item) {
    // Destroyed items go too: they will never land.
    std::erase_if(_landingItems, [item](const Ref<Resource3D>& landing) {
        const Resource3D* r = landing.Get();
        return !r || static_cast<const IStackable*>(r) == item;
    });
}

// A note still leaves the pile for a counted unit, so a payment from a big wallet is seen going
// in. One per frame at most: a payment of thousands costs no more than one of thirty.
void PlayerController::FlyStandIn(Resource* resource, Transform* parent, glm::vec3 localPosition) {
    // The frame is stored only after a note has been spawned, so an attempt that finds no starting
    // point does not use up the frame's turn.
    if (_standInFrame == Time::frameCount()) return;
    // Not checked for null: SpendMoney gets here only after the stack has run its callback.
    MultiColumnJointStack* stack = stackModule.Get();
    Transform* from = nullptr;
    // There is no break, so with several matching columns the note starts from the top item of the
    // last one.
    for (JointStackColumn* c : stack->Columns)
        if (c->CanTakeResource(resource) && !c->Items.empty() && c->Items.back())
            from = &c->Items.back()->GetTransform();
    // A pile hidden by SetActive, as during skin choice, sends no note.
    if (!from || !from->gameObject().activeInHierarchy()) return;
    Resource3D* note = resource->SpawnResource<Resource3D>(*from, LastChunk());
    if (!note) return;
    _standInFrame = Time::frameCount();
    // The note is only for show and its unit is already spent, so it must not be picked up on the
    // way. It is destroyed on arrival and enters neither a stack nor a wallet.
    note->SetActivePhysics(false);
    note->DisableTrigger();
    Ref<Resource3D> flying(note);
    note->LocalJumpAlignment(parent, localPosition, [flying] {
        if (Resource3D* n = flying.Get()) n->Destroy();
    });
}

bool PlayerController::HasVisualPlaceFor(Resource* kind) const {
    MultiColumnJointStack* stack = stackModule.Get();
    return stack && stack->HasVisualPlaceFor(kind);
}

void PlayerController::SeeCashRain() {
    if (Data) Data->sawCashRain = true;
}

void PlayerController::SeeExtratrader() {
    // From then on the trader overload of EnableArrow does nothing.
    if (Data) Data->sawExtratrader = true;
}

// --- position ------------------------------------------------------------------------------

bool PlayerController::IsMove() const {
    MoveCCModule* move = moveModule.Get();
    return move && move->IsMove();
}

void PlayerController::StopMove() {
    if (MoveCCModule* move = moveModule.Get()) move->StopMove();
}

// Null before Data exists and in a world without rooms, where the index 0 set by EndLoadData is
// still out of range. Callers must allow for that.
Chunk* PlayerController::LastChunk() const {
    if (!Data || Data->lastChunkIndex < 0 || Data->lastChunkIndex >= static_cast<int>(Chunks.size())) return nullptr;
    return Chunks[static_cast<std::size_t>(Data->lastChunkIndex)];
}

void PlayerController::SetStartPosition() {
    if (Chunk* chunk = LastChunk()) SetPosition(chunk->DefaultPlayerPosition());
}

void PlayerController::SetPosition(Transform* target) {
    if (target) transform().SetPosition(target->position());
}

// Being speed based, the third argument is a rate and not a duration: 6 units at a speed of 3 take
// 2 seconds. The move and the turn start together but may end at different times.
void PlayerController::SetPositionAndRotation(Transform* target) {
    if (!target) return;
    DOMove(transform(), target->position(), correctPositionSpeed).SetSpeedBased(true);
    DORotate(transform(), target->eulerAngles(), correctRotationSpeed, RotateMode::Fast).SetSpeedBased(true);
}

// --- modes ---------------------------------------------------------------------------------

void PlayerController::SetActiveCashRainState(bool isActive) {
    Debug::Log(fmt::format("SetActiveCashRainState {0}", isActive ? "True" : "False"));
    if (MultiColumnJointStack* stack = stackModule.Get()) stack->SetActive(!isActive);
    if (MultiColumnJointStack* rain = cashRainStackModule.Get()) rain->SetActive(isActive);
    if (visualModule) visualModule->SurfAnimation(isActive);
    moneyModule.SetActiveMoneyDisplay(!isActive);
    cashRainMoneyModule.SetActiveMoneyDisplay(isActive);
    // Entering the mode begins from an empty rain stack at the room's start position. Leaving it
    // does not clear the rain stack or its count.
    if (isActive) {
        SetStartPosition();
        ClearCashRainStack();
        if (TriggerModule* trigger = triggerModule.Get()) trigger->ForceStorageExit();
    }
}

// Just one of the two trigger modules is switched on at a time. This is separate from
// SetActiveCashRainState, so a full return to the normal mode calls both with false.
void PlayerController::SetActiveCashRainTrigger(bool isActive) {
    Debug::Log(fmt::format("SetActiveCashRainTrigger {0}", isActive ? "True" : "False"));
    if (TriggerModule* trigger = triggerModule.Get()) trigger->SetActive(!isActive);
    if (CashRainTriggerModule* rain = cashRainTriggerModule.Get()) rain->SetActive(isActive);
}

void PlayerController::ClearCashRainStack() {
    if (MultiColumnJointStack* rain = cashRainStackModule.Get()) rain->Clear();
    // A reference into the wallet, so the zero written below changes the wallet's own first row.
    auto& counts = cashRainMoneyModule.ResourcesCount();
    if (counts.empty()) return;
    counts.front().count = 0;
    // The counter shows the empty stack, not what the wallet was filled with.
    if (MoneyDisplay* display = cashRainMoneyModule.moneyDisplay.Get())
        display->SetMoneyCount(counts.front().resource, 0);
}

void PlayerController::SetActiveUpgradeVC(bool isActive) {
    if (GameObject* cam = upgradeVirtualCamera.Get()) cam->SetActive(isActive);
}

// The stack stays hidden until StopUpgradeCharacteristics or another call shows it again.
void PlayerController::StartUpgradeCharacteristics() {
    SetActiveUpgradeVC(true);
    if (MultiColumnJointStack* stack = stackModule.Get()) stack->SetActive(false);
}

void PlayerController::StopUpgradeCharacteristics() {
    SetActiveUpgradeVC(false);
    if (MultiColumnJointStack* stack = stackModule.Get()) stack->SetActive(true);
}

// --- looks ---------------------------------------------------------------------------------

void PlayerController::SetJoystickActive(bool isActive) {
    if (FixedJoystick* j = _joystick.Get()) j->SetActive(isActive);
}

// With no skin chosen yet, this opens the choice and returns; the visual module, the modes and
// OnStartGame then wait for StopStartedSelectSkin. With a saved skin, the game starts at once with
// isFirstPlay false.
void PlayerController::StartedSelectSkin() {
    SkinManager* skins = skinManager.Get();
    if (skins) skins->Init(Data);
    if (skins && Data->skinSettings.skinNumber == -1) {
        OnStartedSelectSkin.Invoke();
        StartSelectSkin();
        return;
    }
    EndStartedSelectSkin(false);
    // A world without looks dresses everyone in the default one.
    VisualModule* vm = skins ? skins->EnableSavedSkin() : &defaultVisualModule;
    SetVisualModule(vm ? vm : &defaultVisualModule);
    SetActiveCashRainState(false);
    SetActiveCashRainTrigger(false);
}

void PlayerController::EndStartedSelectSkin(bool isFirstPlay) { OnStartGame.Invoke(isFirstPlay); }

void PlayerController::StartSelectSkin() {
    if (MultiColumnJointStack* stack = stackModule.Get()) stack->SetActive(false);
    if (PlayerArrow* arrow = playerArrow.Get()) arrow->SetActiveVisual(false);
    SetJoystickActive(false);
    StopMove();
    if (SkinManager* skins = skinManager.Get()) skins->StartSelectSkins();
}

void PlayerController::StartSelectMesh() {
    SetActiveUpgradeVC(true);
    if (MultiColumnJointStack* stack = stackModule.Get()) stack->SetActive(false);
    if (PlayerArrow* arrow = playerArrow.Get()) arrow->SetActiveVisual(false);
    SetJoystickActive(false);
    StopMove();
    if (SkinManager* skins = skinManager.Get()) skins->StartSelectMesh();
}

void PlayerController::StopSelectSkin() {
    SetActiveUpgradeVC(false);
    VisualModule* vm = &defaultVisualModule;
    if (SkinManager* skins = skinManager.Get()) {
        vm = skins->EndSelect();
        // Null means there is no module to switch to: the current one stays, and the stack and
        // arrow are not shown from here.
        if (!vm) return;
    }
    SetVisualModule(vm);
    if (MultiColumnJointStack* stack = stackModule.Get()) stack->SetActive(true);
    // Has no effect while the arrow has no targets, so an arrow with nothing to point at stays
    // hidden.
    if (PlayerArrow* arrow = playerArrow.Get()) arrow->SetActiveVisual(true);
    SetActiveCashRainState(false);
    SetActiveCashRainTrigger(false);
}

void PlayerController::StopStartedSelectSkin() {
    StopSelectSkin();
    // True tells listeners that this start follows the first skin choice, unlike the false sent
    // for a saved skin.
    EndStartedSelectSkin(true);
    SkinManager* skins = skinManager.Get();
    SendCharacterSelecctionAnalytic(skins && skins->currentSelectedCharacterisFemale);
}

void PlayerController::SelectSkin(int number) {
    if (SkinManager* skins = skinManager.Get()) skins->SelectSkin(number);
}

void PlayerController::SelectColor(int number) {
    if (SkinManager* skins = skinManager.Get()) skins->SetColor(number);
}

void PlayerController::NextColor() {
    if (SkinManager* skins = skinManager.Get()) skins->NextColor();
}

void PlayerController::PrevColor() {
    if (SkinManager* skins = skinManager.Get()) skins->PrevColor();
}

void PlayerController::SendCharacterSelecctionAnalytic(bool isFemale) {
    AnalyticsEvents::Instance().CosmeticChoseEvent(isFemale);
}

// Moves the three movement handlers from the old module to the new one. If the old ones stayed,
// both modules would be animated. Passing null only detaches.
void PlayerController::SetVisualModule(VisualModule* vm) {
    MoveCCModule* move = moveModule.Get();
    if (move) {
        if (_startMoveId) move->OnStartMove.Unsubscribe(_startMoveId);
        if (_stopMoveId) move->OnStopMove.Unsubscribe(_stopMoveId);
        if (_moveId) move->OnMove.Unsubscribe(_moveId);
    }
    // Zero stands for no subscription. Clearing the ids before the early return keeps a later call
    // from unsubscribing the same ids again.
    _startMoveId = _stopMoveId = _moveId = 0;
    visualModule = vm;
    if (!vm || !move) return;
    // The handlers keep vm as a raw pointer, so it must live until this method is called again
    // with another module or null.
    _startMoveId = move->OnStartMove.Subscribe([vm] { vm->MoveAnimation(); });
    _stopMoveId = move->OnStopMove.Subscribe([vm] { vm->IdleAnimation(); });
    _moveId = move->OnMove.Subscribe([vm](float speed) { vm->SetSpeedMoveAnimation(speed); });
}

// --- head bar ------------------------------------------------------------------------------

void PlayerController::FillProgress(std::function<void()> OnEndFill, std::function<void()> OnReset) {
    // While filling is not allowed the request is dropped, and neither callback is run.
    if (!_isCanFillProgress) return;
    if (PlayerProgress* progress = playerProgress.Get())
        progress->FillProgress(std::move(OnEndFill), std::move(OnReset));
}

void PlayerController::EmptyProgress() {
    if (PlayerProgress* progress = playerProgress.Get()) progress->EmptyProgress();
}

void PlayerController::EmptyInstantly() {
    if (PlayerProgress* progress = playerProgress.Get()) progress->EmptyInstantly();
}

void PlayerController::DisallowFillProgress() {
    // The flag is cleared first, so a fill requested while the bar is being emptied is already
    // refused.
    _isCanFillProgress = false;
    EmptyInstantly();
}

// --- arrow ---------------------------------------------------------------------------------

void PlayerController::EnableArrow(Building* building) {
    if (PlayerArrow* arrow = playerArrow.Get()) arrow->Enable(building);
}

void PlayerController::EnableArrow(Transform* trader, Event<>& onStartReward) {
    if (Data && Data->sawExtratrader) return;
    if (PlayerArrow* arrow = playerArrow.Get()) arrow->Enable(trader, onStartReward);
}

// --- storages ------------------------------------------------------------------------------

void PlayerController::TakeFromStorage(Storage* storage) {
    // Stops the routine of the storage entered before, so that no two run at once and the single
    // handle always refers to the current one.
    StopTakeFromStorage();
    Ref<Storage> ref(storage);
    _takeFromStorageRoutine = StartRoutine([this, ref]() -> Routine { return TakeFromStorageRoutine(ref); });
}

void PlayerController::StopTakeFromStorage() {
    if (_takeFromStorageRoutine) StopRoutine(_takeFromStorageRoutine);
    _takeFromStorageRoutine.Reset();
}

// The handle alone is not enough: the routine ends by itself when its storage is destroyed, and
// the handle stays set.
bool PlayerController::IsTakingFromStorage() const {
    return _takeFromStorageRoutine && IsRoutineRunning(_takeFromStorageRoutine);
}

// Tries the last item of the storage once per frame and looks again after 0.3 seconds when the
// storage is empty. It runs until the storage is destroyed or StopTakeFromStorage ends it; a full
// stack only makes it keep trying.
Routine PlayerController::TakeFromStorageRoutine(Ref<Storage> storage) {
    for (;;) {
        Storage* s = storage.Get();
        if (!s) co_return;
        if (s->Resources.empty()) {
            co_await WaitForSeconds(0.3f);
            continue;
        }
        auto* item = dynamic_cast<Resource3D*>(s->Resources.back());
        MultiColumnJointStack* stack = stackModule.Get();
        std::vector<Resource3D*> converted;
        // Only a conversion that gives something, into a kind the stack can take, replaces the
        // item: one with no convert kind or no rate stays crypto rather than vanish.
        if (item && AutoConvertPickedResource && item->ConvertResource && stack &&
            stack->HasPlaceForResource(item->ConvertResource))
            converted = item->GetConvertedResources();
        // Null entries are removed first, so a result made up of nothing but nulls counts as no
        // conversion and the original item is kept.
        std::erase(converted, nullptr);
        if (!converted.empty()) {
            item->Take();
            item->Destroy();
            for (Resource3D* c : converted) AddResource(c, StackType::Main, nullptr);
        } else if (item && stack && stack->HasPlaceForResource(item->GetResource())) {
            // The usual pass: one item, nothing allocated.
            AddResource(item, StackType::Main, nullptr);
        }
        // Reached even when nothing was taken. Without this wait, a stack with no room would keep
        // the loop spinning inside a single frame.
        co_await NextFrame();
    }
}
