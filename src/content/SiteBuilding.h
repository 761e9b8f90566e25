// A bank, worker house, door or upgrade station spot: opened and bought like any building; its own machinery joins
// later.
#pragma once
#include "content/WorldLayout.h"
#include "world/Building.h"

class SiteBuilding : public Building {
public:
    // Scene data.
    SiteKind kind = SiteKind::Bank;
    int _configIndex = 0;

    // Takes the purchase price from the settings; an index out of range keeps the scene's price.
    void LoadConfig() override;
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }
};
