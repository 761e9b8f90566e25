// Level settings of an exchanger's rates: the rate of each kind and its per-level step.
#pragma once
#include <vector>
#include "core/ResourceExchangeRate.h"
#include "upgrades/UpgradeStageSettings.h"

class ExchangeRateUpgradeStageSettings : public UpgradeStageSettings {
public:
    std::vector<ResourceExchangeRate> ExchangeRates;
    // One step per rate, in the same order.
    std::vector<int> ExchangeRatesUpgradeSteps;

    // Copies the lists and writes the "STEPS: " line.
    ExchangeRateUpgradeStageSettings GetClone() const;
};
