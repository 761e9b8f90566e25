// A worker house: a building with its workers and one storage they fill; buying it hires the first worker.
#pragma once
#include <vector>
#include "platform/Ref.h"
#include "world/Building.h"

class Chunk;
class Farm;
class IUpgradePayer;
class PanelBase;
class Slave;
class Storage;
class Transform;

class SlaveHouse : public Building {
public:
    // Scene data.
    std::vector<Slave*> slaves;
    Storage* slaveStorage = nullptr;
    // Opened-farm counts at which the next worker may be hired.
    std::vector<int> FarmsCountsToUnlockSlaves;

    // Farms of the room opened in this run (not saved: restored farms count again as they load).
    int OpenedFarmsCount = 0;

    Storage* SlaveStorage() const { return slaveStorage; }
    Transform* StorageTransform() const;
    bool HasPlace() const;

    // Called once by the room with the farms and houses its workers serve.
    void Init(std::vector<Farm*> farms, std::vector<SlaveHouse*> slaveHouses, PanelBase* upgradeScreen,
              Chunk* currentChunk);
    void SetActiveSlaves(bool isActive);
    // One of the room's farms was bought or restored as bought.
    void OnOpenFarm();
    void LoadConfig() override;
    // The house itself has no line; its workers and storage have.
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }
    PanelBase* UpgradeScreen() const { return _upgradeScreen.Get(); }

    // The first worker in hiring order that may be hired and is not yet: hired, paid by the
    // payer (what the house's upgrade screen does with its hire button). False when none may
    // be hired or the payer cannot pay.
    bool HireNext(IUpgradePayer& payer);
    // The next worker HireNext would hire; null when none.
    Slave* NextToHire() const;

    // Development aid: key H hires the next worker of the house in the player's room.
    void Update() override;

protected:
    void OnBuyHandler() override;

private:
    Ref<PanelBase> _upgradeScreen;
};
