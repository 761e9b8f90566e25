// The personal-upgrade station: bought like any building, then its zone opens the decoration window.
#pragma once
#include "platform/Ref.h"
#include "world/Building.h"

class PanelBase;
class PersonalUpgradeTrigger;
class PlayerController;
class Transform;

class PersonalUpgrade : public Building {
public:
    // Scene data.
    PersonalUpgradeTrigger* triggerModule = nullptr;
    // Where the player stands while the window is open.
    Transform* playerPosition = nullptr;

    void Init(PanelBase* decorationWindow);
    void StartFollowPlayer(PlayerController* playerController);
    void StopFollowPlayer();
    void ShowUpgradeWindow();

    void LoadConfig() override;
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }

private:
    Ref<PlayerController> _player;
    Ref<PanelBase> _decorationWindow;
};
