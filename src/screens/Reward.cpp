/*
 * Folds the ways a video can end into two outcomes: ShowAd passes onException to four of the ad
 * controller's callbacks and onAdEnd to the remaining one.
 */
#include "screens/Reward.h"
#include "services/AdController.h"

void Reward::ApplyReward(Action onApply, Action onException) { ShowAd(std::move(onApply), std::move(onException)); }

void Reward::ShowAd(Action onAdEnd, Action onException) {
    AdController::ShowRewardAd(AdTypeName(Type), onException, onException, std::move(onAdEnd), onException,
                               onException);
}

void Reward::DenyReward(Action onDeny) {
    if (onDeny) onDeny();
}
