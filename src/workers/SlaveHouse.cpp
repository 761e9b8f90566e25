/*
 * A building that joins a storage to a list of workers: it gives them their farms and houses,
 * applies the room's prices and limits, unlocks them as farms open and hires them for a payer.
 * Hiring is simply a worker's upgrade from level 0, open once AvaibleToBuy is set. The order of
 * the list matters, since unlocking, hiring and the settings all follow it.
 */
#include "workers/SlaveHouse.h"
#include <algorithm>
#include <fmt/format.h>
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "player/PlayerController.h"
#include "production/Farm.h"
#include "production/Storage.h"
#include "screens/PanelBase.h"
#include "upgrades/ProjectGameSettings.h"
#include "workers/Slave.h"
#include "world/Chunk.h"

Transform* SlaveHouse::StorageTransform() const { return slaveStorage ? &slaveStorage->transform() : nullptr; }

// A house without a storage counts as having no room, so bots pass it by.
bool SlaveHouse::HasPlace() const { return slaveStorage && slaveStorage->HasPlace(); }

void SlaveHouse::Init(std::vector<Farm*> farms, std::vector<SlaveHouse*> slaveHouses, PanelBase* upgradeScreen,
                      Chunk* currentChunk) {
    SetChunk(currentChunk);
    if (slaveStorage) slaveStorage->SetOwner(this);
    for (Slave* s : slaves)
        if (s) s->Init(farms, slaveHouses);
    _upgradeScreen = upgradeScreen;
}

void SlaveHouse::SetActiveSlaves(bool isActive) {
    for (Slave* s : slaves)
        if (s) s->SetActive(isActive);
}

// The count must equal a listed number exactly, and each match unlocks one worker. Counting from 0
// with the list 2, 4, the second farm unlocks the first worker and the fourth farm the next one.
void SlaveHouse::OnOpenFarm() {
    OpenedFarmsCount += 1;
    if (std::find(FarmsCountsToUnlockSlaves.begin(), FarmsCountsToUnlockSlaves.end(), OpenedFarmsCount) ==
        FarmsCountsToUnlockSlaves.end())
        return;
    for (Slave* s : slaves)
        if (s && !s->AvaibleToBuy) {
            s->AvaibleToBuy = true;
            return;
        }
}

void SlaveHouse::OnBuyHandler() {
    Building::OnBuyHandler();
    // The first worker comes with the house; a later level of the house hires nobody more.
    if (slaves.empty() || !slaves.front()) return;
    Slave* first = slaves.front();
    // The level test keeps a worker that is already hired from getting a further level for free.
    if (first->CurrentLevel() == 0 && first->IsAbleToUpgrade()) first->FreeUpgrade();
}

// Needs the chunk, so it has no effect before one is set. Missing settings or an unknown room
// leave the present values in place.
void SlaveHouse::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    Chunk* chunk = CurrentChunk();
    if (!settings || !chunk) return;
    const int c = chunk->ConfigIndex();
    const auto* room = settings->gameplaySettings.upgrades.RoomAt(c);
    if (!room) return;
    const auto& storage = room->storage;
    UpgradeSettings.StartPrice = storage.purchaseStoragePrice;
    if (slaveStorage) {
        const auto& p = storage.inventoryUpgradePrice;
        slaveStorage->SetConfig(p.stageIncrease, p.startStep, p.startUpgradePrice, p.stepUpgradeIncrease,
                                storage.startInventory, storage.defaultInventoryUpgrade);
    }
    // Entries are matched to workers by position, so unequal lengths would give workers the wrong
    // prices. The house price and the storage settings above are already applied by then.
    if (slaves.size() != storage.priceNpcUpgrade.size()) {
        Debug::LogError(fmt::format("Game settings npc's count of room {0} don't match with ingame npc's count", c));
        return;
    }
    for (std::size_t i = 0; i < slaves.size(); ++i) {
        if (!slaves[i]) continue;
        const auto& p = storage.priceNpcUpgrade[i];
        slaves[i]->SetConfig(p.stageIncrease, p.startStep, p.startUpgradePrice, p.stepUpgradeIncrease,
                             storage.defaultNpcSpeedUpgrade, storage.npcStartSpeed, storage.defaultNpcInventoryUpgrade,
                             storage.startNpcInventory);
    }
}

Slave* SlaveHouse::NextToHire() const {
    for (Slave* s : slaves)
        if (s && s->CurrentLevel() == 0 && s->AvaibleToBuy) return s;
    return nullptr;
}

bool SlaveHouse::HireNext(IUpgradePayer& payer) {
    if (!IsActive()) return false;
    Slave* next = NextToHire();
    if (!next) return false;
    next->Upgrade(payer);
    // Upgrade returns nothing, so the level tells whether the hire went through.
    return next->CurrentLevel() > 0;
}

void SlaveHouse::Update() {
    if (!Input::GetKeyDown(Key::H) || !IsActive()) return;
    PlayerController* player = scene().FindObjectOfType<PlayerController>();
    // Every house polls the same key, so only one in the player's last chunk responds.
    if (!player || player->LastChunk() != CurrentChunk()) return;
    // Fetched before hiring: afterwards this worker is no longer at level 0, and the search would
    // name a different one or none.
    Slave* next = NextToHire();
    const bool hired = HireNext(*player);
    Debug::Log(hired ? fmt::format("{0}: {1} hired", gameObject().name, next->gameObject().name)
                     : fmt::format("{0}: nobody to hire (or not enough money)", gameObject().name));
}
