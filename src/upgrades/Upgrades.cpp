/*
 * Ties each settings key to the field it fills and answers index lookups into the lists once they
 * are filled. Every AddMappings names only its own fields, and a nested section goes to the
 * visitor as one entry, so the tree runs from Upgrades through Room down to Cryptofarms and
 * Storage. The range and count limits passed along are declarations for the visitor; nothing is
 * checked here. The lookups treat an index outside the list as a normal case and tell the caller
 * to stay with its local values.
 */
#include "upgrades/Upgrades.h"

namespace QVGameSettings::GameSettings {

void CoinsRate::AddMappings(MappingVisitor& m) {
    m.Map("startBitcoinRate", startBitcoinRate, false, ValueRange::NonNegative);
    m.Map("startDogeRate", startDogeRate, false, ValueRange::NonNegative);
    m.Map("startEthereumRate", startEthereumRate, false, ValueRange::NonNegative);
}

void Exchanger::AddMappings(MappingVisitor& m) {
    // The quoted key is the document's spelling and may differ from the field's, as the capital U
    // does here. A field can be renamed freely, but changing the string asks for another key.
    m.Map("UpgradeRatePrice", upgradeRatePrice, false);
    m.Map("UpgradeSpeedPrice", upgradeSpeedPrice, false);
    m.Map("defaultSpeedUpgrade", defaultSpeedUpgrade, false, ValueRange::NonNegative);
    m.Map("defaultUpgradeRate", defaultUpgradeRate, false, ValueRange::NonNegative);
    m.Map("purchasePriceRoom1", purchasePriceRoom1, false, ValueRange::NonNegative);
    m.Map("purchasePriceRoom2", purchasePriceRoom2, false, ValueRange::NonNegative);
    m.Map("startSpeed", startSpeed, false, ValueRange::Positive);
}

void Cryptofarms::AddMappings(MappingVisitor& m) {
    m.Map("defaultUpgradeCapacity", defaultUpgradeCapacity, false, ValueRange::NonNegative);
    // A shrink of 100 % or more per level would leave no production time at all.
    m.Map("defaultUpgradePower", defaultUpgradePower, false, ValueRange::Fraction);
    m.Map("purchasePcPrice", purchasePcPrice, false, ValueRange::NonNegative);
    m.Map("startUpgradeCapacity", startUpgradeCapacity, false, ValueRange::Positive);
    // Given in milliseconds, unlike the level settings: 2500 here becomes 2.5 through
    // StartUpgradePowerSeconds.
    m.Map("startUpgradePower", startUpgradePower, false, ValueRange::Positive);
    m.Map("upgradeCapacityPrice", upgradeCapacityPrice, false);
    m.Map("upgradePowerPrice", upgradePowerPrice, false);
}

// Start values are declared Positive, while steps and purchase prices are NonNegative: a step of 0
// or a free house is a legal setting, a worker that starts with no speed or no load is not.
void Storage::AddMappings(MappingVisitor& m) {
    m.Map("InventoryUpgradePrice", inventoryUpgradePrice, false);
    m.Map("PriceNpcUpgrade", priceNpcUpgrade, false, kMaxWorkers);
    m.Map("defaultInventoryUpgrade", defaultInventoryUpgrade, false, ValueRange::NonNegative);
    m.Map("defaultNpcInventoryUpgrade", defaultNpcInventoryUpgrade, false, ValueRange::NonNegative);
    m.Map("defaultNpcSpeedUpgrade", defaultNpcSpeedUpgrade, false, ValueRange::NonNegative);
    m.Map("npcStartSpeed", npcStartSpeed, false, ValueRange::Positive);
    m.Map("purchaceNpcPrice", purchaceNpcPrice, false, kMaxWorkers, ValueRange::NonNegative);
    m.Map("purchaseStoragePrice", purchaseStoragePrice, false, ValueRange::NonNegative);
    m.Map("startInventory", startInventory, false, ValueRange::Positive);
    m.Map("startNpcInventory", startNpcInventory, false, ValueRange::Positive);
}

void Room::AddMappings(MappingVisitor& m) {
    // The position in this list is the farmIndex that FarmAt takes, so reordering entries in the
    // document gives farms each other's numbers.
    m.Map("cryptofarms", cryptofarms, false, kMaxFarms);
    m.Map("storage", storage, false);
}

const Cryptofarms* Room::FarmAt(int farmIndex) const {
    // The sign is tested before the cast to size_t, where -1 would turn into a huge index. The
    // returned pointer leads into the vector and dies when the list is refilled or resized.
    if (farmIndex < 0 || farmIndex >= static_cast<int>(cryptofarms.size())) return nullptr;
    return &cryptofarms[static_cast<std::size_t>(farmIndex)];
}

void Character::AddMappings(MappingVisitor& m) {
    m.Map("defaultSpeedUpgrade", defaultSpeedUpgrade, false, ValueRange::NonNegative);
    m.Map("defaultStackLimitUpgrade", defaultStackLimitUpgrade, false, ValueRange::NonNegative);
    m.Map("speedUpgradePrice", speedUpgradePrice, false);
    m.Map("stackLimitUpgradePrice", stackLimitUpgradePrice, false);
    m.Map("startSpeed", startSpeed, false, ValueRange::Positive);
    m.Map("startStackLimit", startStackLimit, false, ValueRange::Positive);
}

void Environment::AddMappings(MappingVisitor& m) {
    m.Map("floor", floor, false);
    m.Map("props", props, false);
    m.Map("wall", wall, false);
}

void UpgradeTable::AddMappings(MappingVisitor& m) {
    m.Map("character", character, false);
    m.Map("environment ", environment, false);
    m.Map("purchasePrice", purchasePrice, false, ValueRange::NonNegative);
}

void Upgrades::AddMappings(MappingVisitor& m) {
    m.Map("coinsRate", coinsRate, false);
    m.Map("exchanger", exchanger, false);
    m.Map("purchaseRoomPrice", purchaseRoomPrice, false, kMaxDoors, ValueRange::NonNegative);
    m.Map("room", room, false, kMaxRooms);
    m.Map("upgradeTable", upgradeTable, false);
}

const Room* Upgrades::RoomAt(int roomIndex) const {
    if (roomIndex < 0 || roomIndex >= static_cast<int>(room.size())) return nullptr;
    return &room[static_cast<std::size_t>(roomIndex)];
}

int Upgrades::PurchaseRoomPriceAt(int doorIndex, int localPrice) const {
    // With three prices, index 2 gives the third and index 3 gives localPrice. A listed price of 0
    // is returned as 0, not replaced by localPrice.
    if (doorIndex < 0 || doorIndex >= static_cast<int>(purchaseRoomPrice.size())) return localPrice;
    return purchaseRoomPrice[static_cast<std::size_t>(doorIndex)];
}

}  // namespace QVGameSettings::GameSettings
