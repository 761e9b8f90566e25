// How the price of one upgrade chain grows: the shape shared by the eleven price sections.
#pragma once
#include "services/ServerObjectBase.h"

class UpgradeStageSettings;

namespace QVGameSettings::GameSettings {

class PriceSection : public ServerObjectBase {
public:
    float stageIncrease = 0.0f;
    float startStep = 0.0f;
    int startUpgradePrice = 0;
    float stepUpgradeIncrease = 0.0f;

    void AddMappings(MappingVisitor& mappings) override;

    // "stepUpgradeIncrease" as a level count: truncated toward zero, below 2 stored as 1.
    int IncreasePeriod() const;
    // Copies the four price values into a chain's level-0 settings.
    void ApplyTo(UpgradeStageSettings& settings) const;
};

class UpgradeRatePrice : public PriceSection {};
class UpgradeSpeedPrice : public PriceSection {};
class UpgradeCapacityPrice : public PriceSection {};
class UpgradePowerPrice : public PriceSection {};
class InventoryUpgradePrice : public PriceSection {};
class PriceNpcUpgrade : public PriceSection {};
class SpeedUpgradePrice : public PriceSection {};
class StackLimitUpgradePrice : public PriceSection {};
class Floor : public PriceSection {};
class Props : public PriceSection {};
class Wall : public PriceSection {};

}  // namespace QVGameSettings::GameSettings
