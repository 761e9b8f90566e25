// A tray where items lie between production or delivery and pick-up: a grid of places, or loose with physics.
#pragma once
#include <algorithm>
#include <memory>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include "core/ResourceCount.h"
#include "core/StorableItem.h"
#include "platform/Event.h"
#include "production/CoinPosition.h"
#include "production/StorageData.h"
#include "screens/ProgressbarModule.h"
#include "upgrades/BuildingStorageUpgradeStage.h"
#include "upgrades/UpgradableBase.h"

class Building;
class Chunk;

class Storage : public UpgradableBase<StorageData, BuildingStorageUpgradeStage, StorageUpgradeStageSettings> {
public:
    // Scene data.
    glm::vec3 sizeStorage{1.0f};
    int countRowsStorage = 1;
    int countColumnsStorage = 1;
    float spaceY = 0.0f;
    bool isNeedShowProgress = false;
    ProgressbarModule progressbarModule;
    float fillDuration = 0.0f;
    bool isPhysicsResources = false;
    float minHeight = 8.0f;
    float maxHeight = 50.0f;
    glm::vec2 size{1.0f, 1.0f};
    float speedY = 10.0f;
    // Layer for items lying on the grid (-1 leaves theirs): the scene lets that layer ignore
    // itself, so a full tray does not test every item's pick-up zone against its neighbours'.
    int storedItemLayer = -1;
    // At most this many items lie on show; units beyond them are only counted, and one comes
    // into view each time a shown item is taken.
    int maxShownItems = 200;

    Event<> OnRemoveResource;

    // Takes an item (the caller checks HasPlace first) and returns where it should go.
    glm::vec3 AddResource(StorableItem* item);
    // Finishes a placement once the item has arrived.
    void EndTakeResource(StorableItem* item);
    void RemoveResource(StorableItem* item);
    // Where the next item would go, reserving nothing.
    glm::vec3 GetPosition() const;
    void SetCapacity(int capacity);
    void SetConfig(float stageIncrease, float startStep, int startUpgradePrice, float stepUpgradeIncrease,
                   int startUpgradeCapacity, int deafultUpgradeCapacity);
    // Restores saved amounts: items placed directly on the shown places, the rest counted. All
    // of it is kept, also beyond the capacity (settings lowered between sessions).
    void SpawnResources(const std::vector<ResourceCount>& resourceCounts, Chunk* chunk);
    // Adds units at once, whatever the room: items placed directly on the free shown places,
    // the rest counted.
    void AddResources(Resource* kind, int count, Chunk* chunk);
    void SetOwner(Building* owner) { _owner = owner; }

    bool HasPlace() const { return StoredCount() < _storageCapacity; }
    // A unit added now would lie on show as an item.
    bool HasShownPlace() const { return static_cast<int>(Resources.size()) < ShownPlaces(); }
    // Every unit held, shown or counted.
    long long StoredCount() const;
    // Units the capacity still has room for.
    long long FreeCount() const { return std::max(0LL, _storageCapacity - StoredCount()); }
    std::vector<ResourceCount> ResourceCounts() const;
    glm::vec3 RandomPhysicsPosition() const;
    int StorageCapacity() const { return _storageCapacity; }
    const std::vector<std::shared_ptr<CoinPosition>>& CoinPositions() const { return coinPositions; }
    // Local position of place i of the grid.
    glm::vec3 PlacePosition(int index) const;

    // The items on show, in the order they were added (flying ones included).
    std::vector<StorableItem*> Resources;

    // Upgradable object.
    bool IsNotAbleToBuy() const override { return false; }
    UpgradeButtonType ButtonType() const override { return UpgradeButtonType::Capacity; }
    std::vector<UpgradeDescription> GetUpgradeDescription() override;
    // A free level grows the capacity too (setting a level alone would not).
    void FreeUpgrade() override;
    void Awake() override;
    std::shared_ptr<SaveRecord> GetData() override;
    void Initialize() override;

protected:
    void OnUpgradeHandler() override;
    void LoadData() override;

private:
    void ChangeProgressValue();
    void UpdateData();
    int CurrentStageCapacity() const;
    Chunk* OwnerChunk() const;
    int ShownPlaces() const { return std::max(0, std::min(_storageCapacity, maxShownItems)); }
    // Puts a new item of the kind straight on the next shown place.
    bool PlaceNewItem(Resource* kind, Chunk* chunk);
    void Count(Resource* kind, long long n);
    // A counted unit comes into view on a place a taken item has left.
    void ShowCountedUnit();

    int _storageCapacity = 0;
    std::vector<std::shared_ptr<CoinPosition>> coinPositions;
    // Units held beyond the shown items, by kind in order of arrival; only while no shown place is free.
    std::vector<ResourceCount> _counted;
    Building* _owner = nullptr;
    // Take subscriptions, one per stored item, dropped when the item leaves.
    std::vector<std::pair<StorableItem*, EventHandlerId>> _takeSubscriptions;
};
