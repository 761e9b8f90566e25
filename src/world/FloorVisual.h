// The room's floor look chain, priced by the "floor" entry of the room-look settings.
#pragma once
#include "world/EnvironmentVisual.h"

class FloorVisual : public EnvironmentVisual {
protected:
    const QVGameSettings::GameSettings::PriceSection* PriceSectionOf(ProjectGameSettings& settings) const override {
        return &settings.gameplaySettings.upgrades.upgradeTable.environment.floor;
    }
};
