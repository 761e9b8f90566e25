/*
 * Keeps units in two forms: items on show in Resources, and bare amounts in _counted for the rest.
 * AddResources fills shown places first and counts what is left; when an item leaves or the
 * capacity grows, ShowCountedUnit turns counted units back into items. Placing an item takes two
 * steps, AddResource to claim a place and EndTakeResource once it has arrived. ChangeProgressValue
 * then brings the progress bar and the save record in line with the new amounts.
 */
#include "production/Storage.h"
#include <algorithm>
#include <limits>
#include <fmt/format.h>
#include "core/ListResources.h"
#include "core/Resource.h"
#include "persistence/ReplacedValues.h"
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
    // Places fill a row column by column, then the next row, then the next layer. With 2 rows, 3
    // columns and index 7, perLayer is 6, so layer is 1, row 0 and column 1; a sizeStorage.x of 3
    // then gives x = 3 / 3 * 1 - 1.5 = -0.5.
    const int layer = index / perLayer;
    const int r = index % perLayer;
    const int row = r / columns;
    const int column = r % columns;
    return {sizeStorage.x / static_cast<float>(rows + 1) * static_cast<float>(row + 1) - sizeStorage.x * 0.5f,
            spaceY * static_cast<float>(layer + 1) - sizeStorage.y * 0.5f,
            sizeStorage.z / static_cast<float>(columns + 1) * static_cast<float>(column + 1) - sizeStorage.z * 0.5f};
}

namespace {
// Adds n units of a kind to a list of amounts, an int's worth at most per kind.
void AddTo(std::vector<ResourceCount>& counts, Resource* kind, long long n) {
    auto it = std::find_if(counts.begin(), counts.end(), [kind](const ResourceCount& c) { return c.resource == kind; });
    if (it == counts.end()) it = counts.insert(counts.end(), ResourceCount(kind, 0));
    // The sum is made in long long and clamped before the cast, so a huge total stops at the int
    // maximum instead of wrapping.
    it->count = static_cast<int>(std::min<long long>(std::numeric_limits<int>::max(), it->count + n));
}
}  // namespace

void Storage::SetCapacity(int capacity) {
    _storageCapacity = std::max(capacity, 0);
    // Places exist for the items on show only. They are never removed; new ones continue after
    // the last existing place, so a capacity that went down and up again makes no duplicates.
    for (int i = static_cast<int>(coinPositions.size()); i < ShownPlaces(); ++i)
        coinPositions.push_back(std::make_shared<CoinPosition>(PlacePosition(i)));
    if (isNeedShowProgress)
        progressbarModule.Init(static_cast<float>(StoredCount()), 0.0f, static_cast<float>(_storageCapacity));
    // A larger capacity may open shown places, so counted units move into them at once.
    ShowCountedUnit();
}

long long Storage::StoredCount() const {
    long long n = static_cast<long long>(Resources.size());
    for (const ResourceCount& c : _counted) n += c.count;
    return n;
}

std::vector<ResourceCount> Storage::ResourceCounts() const {
    std::vector<ResourceCount> counts;
    for (StorableItem* item : Resources) AddTo(counts, item ? item->GetResource() : nullptr, 1);
    for (const ResourceCount& c : _counted) AddTo(counts, c.resource, c.count);
    return counts;
}

glm::vec3 Storage::RandomPhysicsPosition() const {
    return {Random::Range(-size.x / 2.0f, size.x / 2.0f), Random::Range(minHeight, maxHeight),
            Random::Range(-size.y / 2.0f, size.y / 2.0f)};
}

glm::vec3 Storage::AddResource(StorableItem* item) {
    if (!item) return GetPosition();
    // Searched by the occupied flag rather than by item count, because items can leave in any
    // order and leave gaps.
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
    // The item may outlive this storage, so the handler goes through a Ref that turns null instead
    // of holding a bare this.
    Ref<Storage> self(this);
    const EventHandlerId id = item->OnTake.Subscribe([self, item] {
        if (Storage* s = self.Get()) s->RemoveResource(item);
    });
    // The id is kept so that RemoveResource can unsubscribe; otherwise a later take elsewhere
    // would still call this storage.
    _takeSubscriptions.emplace_back(item, id);
    ChangeProgressValue();
    // With physics on, a free grid place is still claimed above, but the item is sent to a random
    // point.
    return isPhysicsResources ? RandomPhysicsPosition() : local;
}

void Storage::EndTakeResource(StorableItem* item) {
    if (!item) return;
    item->SetActivePhysics(isPhysicsResources);
    if (isPhysicsResources) item->SetVelocity(speedY);
    // Without an owner, or with one of another class than those below, the item keeps the status
    // it came with.
    if (!_owner) return;
    if (dynamic_cast<Farm*>(_owner)) item->SetResourceStatus(ResourceStatus::OnFarm);
    else if (dynamic_cast<SlaveHouse*>(_owner)) item->SetResourceStatus(ResourceStatus::OnSlaveHouse);
    else if (dynamic_cast<Bank*>(_owner)) item->SetResourceStatus(ResourceStatus::OnBank);
}

void Storage::RemoveResource(StorableItem* item) {
    auto it = std::find(Resources.begin(), Resources.end(), item);
    // An item that is not on show ends here, so a repeated call neither refills a place nor raises
    // the event again.
    if (it == Resources.end()) return;
    Resources.erase(it);
    // Reset only while the item still has the storage's layer, so a layer given by someone else is
    // kept.
    if (storedItemLayer >= 0 && item->gameObject().layer == storedItemLayer) item->gameObject().layer = 0;
    for (auto sub = _takeSubscriptions.begin(); sub != _takeSubscriptions.end(); ++sub) {
        if (sub->first != item) continue;
        item->OnTake.Unsubscribe(sub->second);
        _takeSubscriptions.erase(sub);
        break;
    }
    // Must follow the erase, since HasShownPlace goes by the size of Resources. Listeners of
    // OnRemoveResource thus find the place already refilled, if a counted unit was there to fill
    // it.
    ShowCountedUnit();
    ChangeProgressValue();
    OnRemoveResource.Invoke();
}

void Storage::ShowCountedUnit() {
    while (!_counted.empty() && HasShownPlace()) {
        ResourceCount& last = _counted.back();
        // Copied out because last dangles once pop_back has run.
        Resource* kind = last.resource;
        // The unit leaves the count before its item is made: PlaceNewItem refreshes the bar and
        // the record on the way, and would otherwise have the unit in both forms.
        if (--last.count <= 0) _counted.pop_back();
        if (!PlaceNewItem(kind, OwnerChunk())) {
            // No item can be made for the kind: it stays counted rather than vanish.
            Count(kind, 1);
            return;
        }
    }
}

void Storage::Count(Resource* kind, long long n) {
    if (n <= 0) return;
    // Only the last entry is merged into, which keeps the order of arrival: A 5, B 3, then A 2
    // stay three entries. ResourceCounts sums them by kind.
    if (!_counted.empty() && _counted.back().resource == kind) {
        ResourceCount& last = _counted.back();
        // If the last entry is 2 short of the int maximum and n is 5, it takes 2 and the loop
        // below opens a new entry with 3.
        const long long room = std::numeric_limits<int>::max() - static_cast<long long>(last.count);
        const long long here = std::min(n, room);
        last.count += static_cast<int>(here);
        n -= here;
    }
    while (n > 0) {
        const long long here = std::min<long long>(n, std::numeric_limits<int>::max());
        _counted.emplace_back(kind, static_cast<int>(here));
        n -= here;
    }
}

// Follows the same search as AddResource, with zero when the grid is full. With physics on, each
// call draws a new random point, so it won't match the one AddResource returns.
glm::vec3 Storage::GetPosition() const {
    if (isPhysicsResources) return RandomPhysicsPosition();
    for (const auto& place : coinPositions)
        if (!place->IsFeel()) return place->Position();
    return glm::vec3{0.0f};
}

void Storage::ChangeProgressValue() {
    if (isNeedShowProgress)
        progressbarModule.SetValue(static_cast<float>(StoredCount()), fillDuration, Ease::Linear, false);
    UpdateData();
}

void Storage::UpdateData() {
    if (!Data) return;
    // Only the amounts are rewritten here; GetData builds a whole record with level, capacity and
    // price. A kind is stored by its table number, or -1 when there is no table.
    Data->resourceCounts.clear();
    ListResources* table = ListResources::Instance();
    for (const ResourceCount& c : ResourceCounts())
        Data->resourceCounts.emplace_back(table ? table->GetNumber(c.resource) : -1, c.count);
}

void Storage::SpawnResources(const std::vector<ResourceCount>& resourceCounts, Chunk* chunk) {
    for (const ResourceCount& entry : resourceCounts)
        if (entry.resource) AddResources(entry.resource, entry.count, chunk);
}

void Storage::AddResources(Resource* kind, int count, Chunk* chunk) {
    if (!kind || count <= 0) return;
    // Items are placed only while nothing is counted, so new units queue behind earlier ones.
    // Adding 10 with 4 shown places free makes 4 items and counts 6; if an item can't be made, the
    // rest is counted too.
    int placed = 0;
    while (placed < count && _counted.empty() && HasShownPlace() && PlaceNewItem(kind, chunk)) ++placed;
    Count(kind, count - placed);
    // Placed items have already refreshed the bar and the record through AddResource; Count does
    // not, so counted units need this call.
    if (placed < count) ChangeProgressValue();
}

bool Storage::PlaceNewItem(Resource* kind, Chunk* chunk) {
    StorableItem* item = kind->SpawnResource<StorableItem>(transform(), chunk);
    if (!item) return false;
    const glm::vec3 local = AddResource(item);
    // Positioned before EndTakeResource, which may switch physics on and give the item its
    // velocity.
    item->transform().SetLocalPosition(local);
    EndTakeResource(item);
    return true;
}

int Storage::CurrentStageCapacity() const { return _currentStage ? _currentStage->StorageCapacity() : 0; }

Chunk* Storage::OwnerChunk() const { return _owner ? _owner->CurrentChunk() : nullptr; }

void Storage::Awake() {
    UpgradableBase::Awake();
    Resources.clear();
    _counted.clear();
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
    // The capacity comes before the units: at capacity 0 there are no shown places and everything
    // would only be counted.
    SetCapacity(CurrentStageCapacity());
    // A separate list is needed because spawning calls UpdateData, which clears
    // Data->resourceCounts.
    std::vector<ResourceCount> counts;
    if (ListResources* table = ListResources::Instance())
        for (std::size_t i = 0; i < Data->resourceCounts.size(); ++i) {
            const ResourceData& saved = Data->resourceCounts[i];
            // An entry without a kind still goes into the list; SpawnResources passes over it.
            counts.push_back(table->FromData(saved));
            if (!counts.back().resource)
                ReplacedValues::Report("StorageData.resourceCounts.numberResource",
                                       fmt::format("StorageData.resourceCounts[{0}].numberResource is {1}, no kind of "
                                                   "the resource table; its {2} units are left out",
                                                   i, saved.numberResource, saved.countResource));
        }
    SpawnResources(counts, OwnerChunk());
}

// Shown and counted units are merged by kind, so a save keeps the amounts but not which units lay
// on show.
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

// Changes the settings only; _storageCapacity stays as it is until SetCapacity runs. The names
// differ from what they fill: stageIncrease becomes IncreaseXAdditionValue and startStep becomes
// PriceX.
void Storage::SetConfig(float stageIncrease, float startStep, int startUpgradePrice, float stepUpgradeIncrease,
                        int startUpgradeCapacity, int deafultUpgradeCapacity) {
    UpgradeSettings.StartPrice = startUpgradePrice;
    // The cast drops the fraction, so 2.9 gives a period of 2.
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
