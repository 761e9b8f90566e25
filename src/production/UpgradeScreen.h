// The panel a building's upgrade pad opens: one button per upgradable object of the building, a
// free upgrade through a rewarded video where one is offered, and the money reward offer.
#pragma once
#include <string>
#include <vector>
#include "platform/Ref.h"
#include "production/UpgradeButtonTemplate.h"
#include "screens/PanelBase.h"

class GameObject;
class IUpgradable;
class MoneyRewardPanel;
class Reward;
class UpgradeButton;

class UpgradeScreen : public PanelBase {
public:
    // Scene data.
    std::vector<UpgradeButtonTemplate> ButtonsTemplates;
    Ref<GameObject> ButtonsContainer;
    // The player: it pays (an IUpgradePayer) and receives the money reward (an IRewardReceiver).
    Ref<Component> Player;
    Ref<Reward> _freeUpgradeReward;
    Ref<MoneyRewardPanel> _moneyRewardPanel;

    // The buttons on show, in the objects' order.
    std::vector<Ref<UpgradeButton>> upgradeButtons;

    virtual void Show(const std::vector<IUpgradable*>& upgradableObjects, int rewardSize, const std::string& roomId);
    using PanelBase::Show;
    // The money offer for these objects; shown only for a reward above 0, otherwise hidden.
    void UpdateReward(int rewardSize, const std::vector<IUpgradable*>& upgradableObjects, const std::string& roomId);
    // Hides the money offer with the screen.
    void Hide() override;

    void RespawnButtons(const std::vector<IUpgradable*>& upgradableObjects);
    void UpdateButtons();
    void RemoveButtons();
    // The first entry of that type, else the first Default one; null when neither exists.
    const Template* GetButtonTemplate(UpgradeButtonType type, bool freeUpgradeAvaible) const;

    // The objects the buttons on show upgrade, in order.
    const std::vector<IUpgradable*>& Objects() const { return _objects; }

private:
    void Tap(IUpgradable* object);

    std::vector<IUpgradable*> _objects;
    int _respawns = 0;
    int _freeUpgradesPending = 0;
};
