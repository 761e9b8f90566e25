/*
 * Clones the rate settings by plain copy and logs how many steps the clone carries.
 */
#include "upgrades/ExchangeRateUpgradeStageSettings.h"
#include <string>
#include "services/ServicesLog.h"

ExchangeRateUpgradeStageSettings ExchangeRateUpgradeStageSettings::GetClone() const {
    // The vectors are copied with the object, so adding or removing entries in the clone leaves
    // the source lists alone.
    ExchangeRateUpgradeStageSettings copy = *this;
    services_log::Warning("STEPS: " + std::to_string(copy.ExchangeRatesUpgradeSteps.size()));
    return copy;
}
