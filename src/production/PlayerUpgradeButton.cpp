/*
 * Tints the button with the current stage's colour and splits the first stat over two labels,
 * skipping whichever target is missing.
 */
#include "production/PlayerUpgradeButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/UpgradeStageSettings.h"

void PlayerUpgradeButton::Setup() {
    UpgradeButton::Setup();
    if (IUpgradable* object = UpgradableObject())
        if (Image* bg = BackgroundImage.Get()) bg->color = object->CurrentUpgradeSettings().UpgradeColor;
}

void PlayerUpgradeButton::SpawnStatsTexts(const std::vector<UpgradeDescription>& statsDescriprions) {
    // front() needs an element; with no stats the labels keep their former text.
    if (statsDescriprions.empty()) return;
    if (Text* t = tbUpgradePercent.Get()) t->text = statsDescriprions.front().currentStat;
    if (Text* t = tbAdditionalPercent.Get()) t->text = statsDescriprions.front().statStep;
}
