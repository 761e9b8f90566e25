// A room of the world: its buildings in opening order, its unlock record and queries about its farms.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "persistence/ISavable.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "world/ChunkData.h"
#include "world/ChunkVisualModule.h"

class Building;
class CanvasController;
class Farm;
class IUpgradable;
class PlayerController;
class SupercoinGenerator;
class SupercoinsGeneratorsController;
class Transform;

class Chunk : public Component, public ISavable {
public:
    ChunkVisualModule visualModule;
    std::vector<Farm*> farms;
    // Banks, worker houses, doors and the upgrade station take part in the opening order as
    // buildings.
    std::vector<Building*> banks;
    std::vector<Building*> slaveHouses;
    std::vector<Building*> doors;
    Building* personalUpgrade = nullptr;
    Transform* defaultPlayerPosition = nullptr;
    int _uniqueID = 0;
    int _configIndex = 0;
    std::string AnalyticsId;

    // Raised whenever any building of the room raises OnBuy (purchase, upgrade, load).
    Event<> OnBuyBuilding;

    // Start-up phase 1: collect and sort the buildings, relay their purchases, point the
    // player's arrow at buildings that ask for it when they open (player may be absent).
    void InitBuildings(PlayerController* player = nullptr);
    // Start-up phase 2: set up the farms, banks and worker houses with this room, number the
    // room, watch its doors. Worker houses serve this room alone when isLockedSlave is set,
    // otherwise the farms and houses of all the rooms given.
    void Init(CanvasController* canvasController, PlayerController* player, int number,
              const std::vector<Chunk*>& chunks = {}, bool isLockedSlave = false);

    // A farm of the room opened: the worker houses may make the next worker available.
    void CheckToUnlockSlaves();

    void StartUpgrade();
    void StopUpgrade();

    // A uniformly random bought farm; null when none is bought.
    Farm* GetOpenedFarm() const;
    std::vector<Farm*> GetOpenedFarms() const;
    // A uniformly random special-coin generator among those the player stands in; null when none.
    SupercoinGenerator* GetAvaibleGenerator() const;
    // Arms every farm's generator: the next time the player enters its zone it makes a coin
    // (while the controller allows), then onGenerateCoin runs either way.
    void ActivateSupercoinGenerators(std::function<void()> onGenerateCoin,
                                     SupercoinsGeneratorsController& supercoinsGeneratorsController);
    void DeactivateSupercoinGenerators();
    // The exchange rate of the room's exchanger; 0 while the room has no bank.
    int GetResourceExchangeRate(const class Resource* resource) const;

    // Reads the room's settings; nothing of the room depends on them yet.
    void LoadConfig() {}

    const std::vector<Building*>& AllBuildings() const { return allBuildings; }
    // The room's three looks, floor, walls, props (absent ones left out).
    std::vector<IUpgradable*> UpgradableObjects() const;
    int Number() const { return _number; }
    Transform* DefaultPlayerPosition() const { return defaultPlayerPosition; }
    bool IsActive() const { return chunkData && chunkData->isActive; }
    int ConfigIndex() const { return _configIndex; }

    // Save protocol.
    void SetData(std::shared_ptr<SaveRecord> data) override;
    std::shared_ptr<SaveRecord> GetData() override;
    void Initialize() override;
    int GetUniqueID() const override { return _uniqueID; }

private:
    std::vector<Building*> allBuildings;
    std::shared_ptr<ChunkData> chunkData;
    int _number = 0;
};
