// The room's props look chain, priced by the "props" entry of the room-look settings.
#pragma once
#include "world/EnvironmentVisual.h"

class PropsVisual : public EnvironmentVisual {
protected:
    const QVGameSettings::GameSettings::PriceSection* PriceSectionOf(ProjectGameSettings& settings) const override {
        return &settings.gameplaySettings.upgrades.upgradeTable.environment.props;
    }
};
