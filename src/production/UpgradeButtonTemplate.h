// Which button template serves which kind of upgradable object, normally and with a free upgrade.
#pragma once
#include "platform/Scene.h"
#include "upgrades/UpgradeButtonType.h"

struct UpgradeButtonTemplate {
    Template _deafultButtonTemplate;
    Template _freeUpgradeTemplate;
    UpgradeButtonType _type = UpgradeButtonType::Default;

    const Template& DeafultButtonTemplate() const { return _deafultButtonTemplate; }
    const Template& FreeUpgradeTemplate() const { return _freeUpgradeTemplate; }
    UpgradeButtonType Type() const { return _type; }
};
