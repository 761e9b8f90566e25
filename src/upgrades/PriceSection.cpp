/*
 * Binds one price section to its document keys and copies it into a chain's level-0 settings,
 * turning the fractional step count into a whole period of at least 1.
 */
#include "upgrades/PriceSection.h"
#include <cmath>
#include <limits>
#include "upgrades/UpgradeStageSettings.h"

namespace QVGameSettings::GameSettings {

void PriceSection::AddMappings(MappingVisitor& m) {
    m.Map("stageIncrease", stageIncrease, false, ValueRange::NonNegative);
    m.Map("startStep", startStep, false, ValueRange::NonNegative);
    m.Map("startUpgradePrice", startUpgradePrice, false, ValueRange::NonNegative);
    // Any number is accepted: everything below 2 means "every level".
    m.Map("stepUpgradeIncrease", stepUpgradeIncrease, false, ValueRange::Any);
}

int PriceSection::IncreasePeriod() const {
    const float truncated = std::trunc(stepUpgradeIncrease);
    if (!(truncated >= 2.0f)) return 1;  // also catches NaN
    // The int maximum rounds up to 2147483648 as a float, so the test needs >= to keep the cast
    // below in range.
    if (truncated >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

void PriceSection::ApplyTo(UpgradeStageSettings& settings) const {
    settings.IncreaseXAdditionValue = stageIncrease;
    settings.PriceX = startStep;
    settings.StartPrice = startUpgradePrice;
    // The raw float is not passed on: 3.9 gives a period of 3, and 1.9 or -5 gives 1.
    settings.SetIncreaseXAdditionPeriod(IncreasePeriod());
}

}  // namespace QVGameSettings::GameSettings
