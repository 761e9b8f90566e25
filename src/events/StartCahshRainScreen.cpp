/*
 * Hands the offer to RewardPanel, then shows one look of the accept button: isPlayReward true
 * picks rewardButtonVisual, false picks simpleButtonVisual, and the other goes off.
 */
#include "events/StartCahshRainScreen.h"
#include "platform/GameObject.h"

void StartCahshRainScreen::Show(bool isPlayReward, std::function<void()> onApply, std::function<void()> onDeny,
                                const std::string& roomId) {
    RewardPanel::Show(std::move(onApply), std::move(onDeny), "", "", true, isPlayReward, roomId);
    if (GameObject* v = rewardButtonVisual.Get()) v->SetActive(isPlayReward);
    if (GameObject* v = simpleButtonVisual.Get()) v->SetActive(!isPlayReward);
}
