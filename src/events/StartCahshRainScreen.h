// The cash-rain offer: a plain accept button for the first rain of a player's life, an advertisement one after.
#pragma once
#include <functional>
#include <string>
#include "platform/Ref.h"
#include "screens/RewardPanel.h"

class GameObject;

class StartCahshRainScreen : public RewardPanel {
public:
    // Scene data: the accept button's two looks.
    Ref<GameObject> rewardButtonVisual;
    Ref<GameObject> simpleButtonVisual;

    void Show(bool isPlayReward, std::function<void()> onApply, std::function<void()> onDeny,
              const std::string& roomId);
    using RewardPanel::Show;
};
