// An entry of a room's looks page: the upgrade's colour behind it.
#pragma once
#include "platform/Ref.h"
#include "production/UpgradeButton.h"

class EnviromentUpgradeButton : public UpgradeButton {
public:
    Ref<Image> BackgroundImage;
    void Setup() override;
};
