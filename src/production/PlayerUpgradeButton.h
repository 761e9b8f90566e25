// An entry of the decoration window's player upgrades: its colour, and the first stat as two
// percent labels instead of lines.
#pragma once
#include "platform/Ref.h"
#include "production/UpgradeButton.h"

class PlayerUpgradeButton : public UpgradeButton {
public:
    Ref<Image> BackgroundImage;
    Ref<Text> tbUpgradePercent;
    Ref<Text> tbAdditionalPercent;

    void Setup() override;
    void SpawnStatsTexts(const std::vector<UpgradeDescription>& statsDescriprions) override;
};
