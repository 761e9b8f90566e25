/*
 * Runs the base setup, then tints the background in the current upgrade's colour when both object
 * and image exist.
 */
#include "production/EnviromentUpgradeButton.h"
#include "platform/ui/Image.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/UpgradeStageSettings.h"

void EnviromentUpgradeButton::Setup() {
    UpgradeButton::Setup();
    if (IUpgradable* object = UpgradableObject())
        if (Image* bg = BackgroundImage.Get()) bg->color = object->CurrentUpgradeSettings().UpgradeColor;
}
