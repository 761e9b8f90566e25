// The face of an upgradable object that upgrade screens use.
#pragma once
#include <vector>
#include "upgrades/UpgradeButtonType.h"
#include "upgrades/UpgradeDescription.h"

class IUpgradePayer;
class Resource;
class UpgradeStageSettings;

class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    virtual void Upgrade(IUpgradePayer& player) = 0;
    virtual void FreeUpgrade() = 0;
    virtual const UpgradeStageSettings& CurrentUpgradeSettings() const = 0;
    virtual int CurrentLevel() const = 0;
    virtual bool IsNotAbleToBuy() const = 0;
    // May append a level object (it guarantees the next level exists).
    virtual bool IsAbleToUpgrade() = 0;
    virtual bool ReachedMaxLevel() const = 0;
    virtual bool FreeUpgradeIsAvaible() const = 0;
    virtual int CurrentPrice() const = 0;
    virtual Resource* UpgradeResource() const = 0;
    virtual std::vector<UpgradeDescription> GetUpgradeDescription() = 0;
    virtual UpgradeButtonType ButtonType() const = 0;
};
