// An exchange-rate level: each kind's rate grows by its own step per level.
#pragma once
#include <vector>
#include "upgrades/ExchangeRateUpgradeStageSettings.h"
#include "upgrades/UpgradeStage.h"

class ExchangeRateUpgradeStage : public UpgradeStage<ExchangeRateUpgradeStageSettings> {
public:
    // This level's own list: the previous level's rates plus each rate's step.
    const std::vector<ResourceExchangeRate>& ExchangeRates() {
        if (!_ratesCached) {
            auto* previous = dynamic_cast<ExchangeRateUpgradeStage*>(PreviousStage);
            if (!previous) {
                _rates = _settings.ExchangeRates;
            } else {
                _rates = previous->ExchangeRates();
                for (std::size_t i = 0; i < _rates.size(); ++i)
                    // A rate without a configured step stays as it is.
                    _rates[i].exchangeRate += i < _steps.size() ? _steps[i] : 0;
            }
            _ratesCached = true;
        }
        return _rates;
    }

    void SetSettings(const ExchangeRateUpgradeStageSettings& settings,
                     UpgradeStage<ExchangeRateUpgradeStageSettings>* previousStage, int currentLevel) override {
        UpgradeStage<ExchangeRateUpgradeStageSettings>::SetSettings(settings, previousStage, currentLevel);
        _steps = settings.ExchangeRatesUpgradeSteps;
    }

private:
    std::vector<int> _steps;
    bool _ratesCached = false;
    std::vector<ResourceExchangeRate> _rates;
};
