/*
 * Picks a site's purchase price from the game settings by its kind; without settings the price
 * stays as it was.
 */
#include "content/SiteBuilding.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Chunk.h"

void SiteBuilding::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    const auto& upgrades = settings->gameplaySettings.upgrades;
    switch (kind) {
        case SiteKind::Bank: UpgradeSettings.StartPrice = upgrades.exchanger.PurchasePriceForBank(_configIndex); break;
        case SiteKind::WorkerHouse: {
            // A worker house goes by the room it stands in, and by its own index only when it has
            // no chunk.
            const Chunk* chunk = CurrentChunk();
            if (const auto* room = upgrades.RoomAt(chunk ? chunk->ConfigIndex() : _configIndex))
                UpgradeSettings.StartPrice = room->storage.purchaseStoragePrice;
            break;
        }
        case SiteKind::Door:
            // The present price goes in as the fallback for an index without an entry.
            UpgradeSettings.StartPrice = upgrades.PurchaseRoomPriceAt(_configIndex, UpgradeSettings.StartPrice);
            break;
        case SiteKind::PersonalUpgrade: UpgradeSettings.StartPrice = upgrades.upgradeTable.purchasePrice; break;
        case SiteKind::Farm: break;
    }
}
