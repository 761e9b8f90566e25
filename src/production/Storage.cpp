#include "production/Storage.h"
#include <algorithm>
#include <fmt/format.h>
#include "core/ListResources.h"
#include "core/Resource.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "production/Farm.h"
#include "workers/SlaveHouse.h"
#include "world/Bank.h"
#include "world/Building.h"

glm::vec3 Storage::PlacePosition(int index) const {
    // Scene data with no rows or columns would divide by zero; one place per layer then.
    const int rows = std::max(1, countRowsStorage);
    const int columns = std::max(1, countColumnsStorage);
    const int perLayer = rows * columns;
    const int layer = index / perLayer;
    const int r = index % perLayer;
    const int row = r / columns;
    const int column = r % columns;
    return {sizeStorage.x / static_cast<float>(rows + 1) * static_cast<float>(row + 1) - sizeStorage.x * 0.5f,
            spaceY * static_cast<float>(layer + 1) - sizeStorage.y * 0.5f,
            sizeStorage.z / static_cast<float>(columns + 1) * static_cast<float>(column + 1) - sizeStorage.z * 0.5f};
}

void Storage::SetCapacity(int capacity) {
    // Places are never removed; new ones continue after the last existing place, so a
    // capacity that went down and up again does not create duplicate places.
    for (int i = static_cast<int>(coinPositions.size()); i < capacity; ++i)
        coinPositions.push_back(std::make_shared<CoinPosition>(PlacePosition(i)));
    _storageCapacity = std::max(capacity, 0);
    if (isNeedShowProgress)
        progressbarModule.Init(static_cast<float>(Resources.size()), 0.0f, static_cast<float>(_storageCapacity));
}

std::vector<ResourceCount> Storage::ResourceCounts() const {
    std::vector<ResourceCount> counts;
    for (StorableItem* item : Resources) {
        Resource* kind = item ? item->GetResource() : nullptr;
        auto it = std::find_if(counts.begin(), counts.end(), [kind](const ResourceCount& c) { return c.resource == kind; });
        if (it == counts.end()) counts.emplace_back(kind, 1);
        else ++it->count;
    }
    return counts;
}

glm::vec3 Storage::RandomPhysicsPosition() const {
    return {Random::Range(-size.x / 2.0f, size.x / 2.0f), Random::Range(minHeight, maxHeight),
            Random::Range(-size.y / 2.0f, size.y / 2.0f)};
}

glm::vec3 Storage::AddResource(StorableItem* item) {
    if (!item) return GetPosition();
    auto place = std::find_if(coinPositions.begin(), coinPositions.end(),
                              [](const std::shared_ptr<CoinPosition>& p) { return !p->IsFeel(); });
    glm::vec3 local{0.0f};
    if (place != coinPositions.end()) {
        (*place)->SetResource(item);
        local = (*place)->Position();
    } else {
        // Callers check HasPlace first; an item beyond the grid still gets tracked so it can be taken.
        Log::Notice(LogLevel::Warning, fmt::format("{0}: item added without a free place", gameObject().name));
    }
    Resources.push_back(item);
    if (storedItemLayer >= 0 && !isPhysicsResources) item->gameObject().layer = storedItemLayer;
    Ref<Storage> self(this);
    const EventHandlerId id = item->OnTake.Subscribe([self, item] {
        if (Storage* s = self.Get()) s->RemoveResource(item);
    });
    _takeSubscriptions.emplace_back(item, id);
    ChangeProgressValue();
    return isPhysicsResources ? RandomPhysicsPosition() : local;
}

void Storage::EndTakeResource(StorableItem* item) {
    if (!item) return;
    item->SetActivePhysics(isPhysicsResources);
    if (isPhysicsResources) item->SetVelocity(speedY);
    if (!_owner) return;
    if (dynamic_cast<Farm*>(_owner)) item->SetResourceStatus(ResourceStatus::OnFarm);
    else if (dynamic_cast<SlaveHouse*>(_owner)) item->SetResourceStatus(ResourceStatus::OnSlaveHouse);
    else if (dynamic_cast<Bank*>(_owner)) item->SetResourceStatus(ResourceStatus::OnBank);
}

void Storage::RemoveResource(StorableItem* item) {
    auto it = std::find(Resources.begin(), Resources.end(), item);
    if (it == Resources.end()) return;
    Resources.erase(it);
    if (storedItemLayer >= 0 && item->gameObject().layer == storedItemLayer) item->gameObject().layer = 0;
    for (auto sub = _takeSubscriptions.begin(); sub != _takeSubscriptions.end(); ++sub) {
        if (sub->first != item) continue;
        item->OnTake.Unsubscribe(sub->second);
        _takeSubscriptions.erase(sub);
        break;
    }
    ChangeProgressValue();
    OnRemoveResource.Invoke();
}

glm::vec3 Storage::GetPosition() const {
    if (isPhysicsResources) return RandomPhysicsPosition();
    for (const auto& place : coinPositions)
        if (!place->IsFeel()) return place->Position();
    return glm::vec3{0.0f};
}

void Storage::ChangeProgressValue() {
    if (isNeedShowProgress)
        progressbarModule.SetValue(static_cast<float>(Resources.size()), fillDuration, Ease::Linear, false);
    UpdateData();
}

void Storage::UpdateData() {
    if (!Data) return;
    Data->resourceCounts.clear();
    ListResources* table = ListResources::Instance();
    for (const ResourceCount& c : ResourceCounts())
        Data->resourceCounts.emplace_back(table ? table->GetNumber(c.resource) : -1, c.count);
}

void Storage::SpawnResources(const std::vector<ResourceCount>& resourceCounts, Chunk* chunk) {
    int dropped = 0;
    for (const ResourceCount& entry : resourceCounts) {
        if (!entry.resource) continue;
        for (int i = 0; i < entry.count; ++i) {
            // A save can hold more than the restored level has room for (settings lowered
            // between sessions): the surplus is dropped, the grid stays that of the level.
            if (!HasPlace()) {
                ++dropped;
                continue;
            }
            StorableItem* item = entry.resource->SpawnResource<StorableItem>(transform(), chunk);
            if (!item) continue;
            const glm::vec3 local = AddResource(item);
            item->transform().SetLocalPosition(local);
            EndTakeResource(item);
        }
    }
    if (dropped > 0)
        Log::Notice(LogLevel::Warning, fmt::format("{0}: {1} saved items did not fit and were dropped", gameObject().name, dropped));
}

int Storage::CurrentStageCapacity() const { return _currentStage ? _currentStage->StorageCapacity() : 0; }

Chunk* Storage::OwnerChunk() const { return _owner ? _owner->CurrentChunk() : nullptr; }

void Storage::Awake() {
    UpgradableBase::Awake();
    Resources.clear();
    coinPositions.clear();
}

void Storage::OnUpgradeHandler() {
    UpgradableBase::OnUpgradeHandler();
    SetCapacity(CurrentStageCapacity());
}

void Storage::FreeUpgrade() {
    UpgradableBase::FreeUpgrade();
    SetCapacity(CurrentStageCapacity());
}

void Storage::LoadData() {
    UpgradableBase::LoadData();
    SetCapacity(CurrentStageCapacity());
    std::vector<ResourceCount> counts;
    if (ListResources* table = ListResources::Instance())
        for (const ResourceData& saved : Data->resourceCounts) counts.push_back(table->FromData(saved));
    SpawnResources(counts, OwnerChunk());
}

std::shared_ptr<SaveRecord> Storage::GetData() {
    std::vector<ResourceData> saved;
    ListResources* table = ListResources::Instance();
    for (const ResourceCount& c : ResourceCounts())
        saved.emplace_back(table ? table->GetNumber(c.resource) : -1, c.count);
    Data = std::make_shared<StorageData>(std::move(saved), _level, _storageCapacity, _currentPrice);
    return Data;
}

void Storage::Initialize() {
    UpgradableBase::Initialize();
    std::vector<ResourceData> saved;
    ListResources* table = ListResources::Instance();
    for (const ResourceCount& c : ResourceCounts())
        saved.emplace_back(table ? table->GetNumber(c.resource) : -1, c.count);
    Data = std::make_shared<StorageData>(std::move(saved), _level, _storageCapacity, _currentPrice);
    SetCapacity(CurrentStageCapacity());
}

void Storage::SetConfig(float stageIncrease, float startStep, int startUpgradePrice, float stepUpgradeIncrease,
                        int startUpgradeCapacity, int deafultUpgradeCapacity) {
    UpgradeSettings.StartPrice = startUpgradePrice;
    UpgradeSettings.SetIncreaseXAdditionPeriod(static_cast<int>(stepUpgradeIncrease));
    UpgradeSettings.IncreaseXAdditionValue = stageIncrease;
    UpgradeSettings.PriceX = startStep;
    UpgradeSettings.StartCapacity = startUpgradeCapacity;
    UpgradeSettings.UpgradeStatValueStep = static_cast<float>(deafultUpgradeCapacity);
}

std::vector<UpgradeDescription> Storage::GetUpgradeDescription() {
    return {UpgradeDescription{"存储量:", std::to_string(_storageCapacity),
                               fmt::format("(+{0})", UpgradeSettings.UpgradeStatValueStep)}};
}
