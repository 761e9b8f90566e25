// The upgrade and purchase numbers of the settings document: rates, exchanger, rooms, player, looks.
#pragma once
#include <vector>
#include "services/ServerObjectBase.h"
#include "upgrades/PriceSection.h"
#include "upgrades/RewardVideos.h"

namespace QVGameSettings::GameSettings {

class CoinsRate : public ServerObjectBase {
public:
    int startBitcoinRate = 0;
    int startDogeRate = 0;
    int startEthereumRate = 0;
    void AddMappings(MappingVisitor& m) override;
};

class Exchanger : public ServerObjectBase {
public:
    UpgradeRatePrice upgradeRatePrice;
    UpgradeSpeedPrice upgradeSpeedPrice;
    // Speed step per level, as a fraction.
    float defaultSpeedUpgrade = 0.0f;
    int defaultUpgradeRate = 0;  // kept, not used by the game
    int purchasePriceRoom1 = 0;
    int purchasePriceRoom2 = 0;
    float startSpeed = 0.0f;
    void AddMappings(MappingVisitor& m) override;
    // The bank with configuration index 0 takes the first room's price, every other bank the second's.
    int PurchasePriceForBank(int bankIndex) const { return bankIndex == 0 ? purchasePriceRoom1 : purchasePriceRoom2; }
};

class Cryptofarms : public ServerObjectBase {
public:
    int defaultUpgradeCapacity = 0;
    // Fraction by which the production time shrinks per level.
    float defaultUpgradePower = 0.0f;
    int purchasePcPrice = 0;
    int startUpgradeCapacity = 0;
    float startUpgradePower = 0.0f;  // ms
    UpgradeCapacityPrice upgradeCapacityPrice;
    UpgradePowerPrice upgradePowerPrice;
    void AddMappings(MappingVisitor& m) override;
    // Production time of level 0, in seconds.
    float StartUpgradePowerSeconds() const { return startUpgradePower / 1000.0f; }
};

// A room's worker house.
class Storage : public ServerObjectBase {
public:
    // The most workers a house can have ("PriceNpcUpgrade", "purchaceNpcPrice").
    static constexpr std::size_t kMaxWorkers = 16;
    InventoryUpgradePrice inventoryUpgradePrice;
    // One price section per worker of the house, in the house's worker order.
    std::vector<PriceNpcUpgrade> priceNpcUpgrade;
    int defaultInventoryUpgrade = 0;
    int defaultNpcInventoryUpgrade = 0;
    float defaultNpcSpeedUpgrade = 0.0f;
    float npcStartSpeed = 0.0f;
    std::vector<int> purchaceNpcPrice;  // kept, not used by the game
    int purchaseStoragePrice = 0;
    int startInventory = 0;
    int startNpcInventory = 0;
    void AddMappings(MappingVisitor& m) override;
};

class Room : public ServerObjectBase {
public:
    static constexpr std::size_t kMaxFarms = 16;
    std::vector<Cryptofarms> cryptofarms;
    Storage storage;
    void AddMappings(MappingVisitor& m) override;
    // The farm with that configuration index, or nullptr when out of range.
    const Cryptofarms* FarmAt(int farmIndex) const;
};

class Character : public ServerObjectBase {
public:
    float defaultSpeedUpgrade = 0.0f;
    int defaultStackLimitUpgrade = 0;
    SpeedUpgradePrice speedUpgradePrice;
    StackLimitUpgradePrice stackLimitUpgradePrice;
    float startSpeed = 0.0f;
    int startStackLimit = 0;
    void AddMappings(MappingVisitor& m) override;
};

// The room looks.
class Environment : public ServerObjectBase {
public:
    Floor floor;
    Props props;
    Wall wall;
    void AddMappings(MappingVisitor& m) override;
};

class UpgradeTable : public ServerObjectBase {
public:
    Character character;
    Environment environment;
    // Purchase price of the personal-upgrade station.
    int purchasePrice = 0;
    void AddMappings(MappingVisitor& m) override;
};

class Upgrades : public ServerObjectBase {
public:
    // The world's rooms and doors leave room to grow well within these; a document's entries
    // past them could never be used.
    static constexpr std::size_t kMaxRooms = 16;
    static constexpr std::size_t kMaxDoors = 16;
    CoinsRate coinsRate;
    Exchanger exchanger;
    std::vector<int> purchaseRoomPrice;
    std::vector<Room> room;
    UpgradeTable upgradeTable;
    void AddMappings(MappingVisitor& m) override;
    // The room with that configuration index, or nullptr when out of range (it keeps its local values).
    const Room* RoomAt(int roomIndex) const;
    // The door's purchase price; a door whose index is out of range keeps localPrice.
    int PurchaseRoomPriceAt(int doorIndex, int localPrice) const;
};

}  // namespace QVGameSettings::GameSettings
