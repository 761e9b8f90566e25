// A room-look chain (floor, walls or props): each level swaps the room's materials; its prices come from
// one entry of the settings' room-look section.
#pragma once
#include <memory>
#include "upgrades/EnviromentUpgradeStage.h"
#include "upgrades/ObjectData.h"
#include "upgrades/PriceSection.h"
#include "upgrades/ProjectGameSettings.h"
#include "upgrades/UpgradableBase.h"
#include "upgrades/UpgradeStageSettings.h"

class EnvironmentVisual : public UpgradableBase<ObjectData, EnviromentUpgradeStage, UpgradeStageSettings> {
public:
    void Initialize() override {
        UpgradableBase::Initialize();
        Data = std::make_shared<ObjectData>(0, CurrentPrice());
    }
    void LoadConfig() override {
        ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
        if (!settings) return;
        if (const QVGameSettings::GameSettings::PriceSection* section = PriceSectionOf(*settings))
            section->ApplyTo(UpgradeSettings);
    }
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }

protected:
    virtual const QVGameSettings::GameSettings::PriceSection* PriceSectionOf(ProjectGameSettings& settings) const = 0;
};
