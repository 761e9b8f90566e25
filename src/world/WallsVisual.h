// The room's walls look chain, priced by the "wall" entry of the room-look settings.
#pragma once
#include "world/EnvironmentVisual.h"

class WallsVisual : public EnvironmentVisual {
protected:
    const QVGameSettings::GameSettings::PriceSection* PriceSectionOf(ProjectGameSettings& settings) const override {
        return &settings.gameplaySettings.upgrades.upgradeTable.environment.wall;
    }
};
