// The exchanger's rates: dollars paid per unit of each crypto kind, upgradable level by level.
#pragma once
#include <functional>
#include <vector>
#include "core/ResourceExchangeRate.h"
#include "upgrades/ExchangeRateUpgradeStage.h"
#include "upgrades/ExchangeRateUpgradeStageSettings.h"
#include "upgrades/ObjectData.h"
#include "upgrades/UpgradableBase.h"

class Resource;

class ExchangerRate
    : public UpgradableBase<ExchangeRateData, ExchangeRateUpgradeStage, ExchangeRateUpgradeStageSettings> {
public:
    // Told after each rate upgrade (the bank's reward refresh, the other banks' free upgrades).
    std::vector<std::function<void()>> OnUpgrade;

    // The current level's rate of the first entry of that kind; 0 for a kind without an entry.
    int GetcurrentExchangeRate(const Resource* resource) const;
    // The current level's list, in exchange order.
    const std::vector<ResourceExchangeRate>& CurrentRates() const;

    std::vector<UpgradeDescription> GetUpgradeDescription() override;
    UpgradeButtonType ButtonType() const override { return UpgradeButtonType::Rate; }
    void LoadConfig() override;
    void Initialize() override;

protected:
    void OnUpgradeHandler() override;
};
