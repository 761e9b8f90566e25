/*
 * Turns the game's requests for advertisements into calls on the ads service, and turns the
 * outcomes into pop-ups or callbacks. A rewarded request passes the network check, then the
 * availability check, and its result ends in VideoFinished.
 */
#include "services/AdController.h"
#include "platform/NetworkReachability.h"
#include "services/Umbrella.h"

namespace {
void NoAdPopUp(AdController::Action onClosed) {
    Umbrella::Core().ShowPopUpInfo(std::move(onClosed),
                                   Umbrella::Localisation().GetLocalisedString("PopupNoConnection.NoAdToShow"));
}
}  // namespace

void AdController::ShowRewardAd(const std::string& locationName, Action OnNoConnection, Action OnNoAdsToPlay,
                                Action OnVideoFinish, Action OnSkip, Action OnFail) {
    // This check may settle whether a video is loaded; the service keeps that answer for the
    // ShowRewardAd call below.
    const bool canShow = Umbrella::Ads().CanShowRewardAd(locationName);
    if (!NetworkReachability::IsReachable()) {
        Umbrella::Core().ShowPopUpInfo(std::move(OnNoConnection));
        return;
    }
    if (!canShow) {
        NoAdPopUp(std::move(OnNoAdsToPlay));
        return;
    }
    // The service can still report a failure here, which VideoFinished turns into the "no ad"
    // pop-up.
    Umbrella::Ads().ShowRewardAd(locationName, [finish = std::move(OnVideoFinish), skip = std::move(OnSkip),
                                                fail = std::move(OnFail)](VideoResult result) {
        VideoFinished(result, finish, skip, fail);
    });
}

// The two unnamed actions are ignored: the service has a single callback for a shown, refused or
// unavailable interstitial.
void AdController::ShowInterstitialAd(const std::string& locationName, Action, Action, Action OnVideoFinish) {
    Umbrella::Ads().ShowInterstitialAd(locationName, std::move(OnVideoFinish));
}

void AdController::ShowBannerAd() { Umbrella::Ads().SetBannerAdsEnabled(true); }

void AdController::VideoFinished(VideoResult result, Action OnVideoFinish, Action OnSkip, Action OnFail) {
    switch (result) {
        case VideoResult::Finished:
            if (OnVideoFinish) OnVideoFinish();
            return;
        case VideoResult::Skipped:
            if (OnSkip) OnSkip();
            return;
        case VideoResult::Failed:
        // Here OnFail is handed to the pop-up as its closing action and is not run directly.
        case VideoResult::FailedNoInternet: NoAdPopUp(std::move(OnFail)); return;
    }
}
