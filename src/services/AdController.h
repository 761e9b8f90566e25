// The game's requests for advertisements, and what becomes of a rewarded video's end.
#pragma once
#include <functional>
#include <string>
#include "services/AdsService.h"

class AdController {
public:
    using Action = std::function<void()>;

    // No network: the no-connection pop-up, OnNoConnection when it closes. No video to show:
    // the "no ad" pop-up, OnNoAdsToPlay when it closes. Otherwise the video plays and its end
    // goes to VideoFinished. Absent actions are skipped.
    static void ShowRewardAd(const std::string& locationName, Action OnNoConnection, Action OnNoAdsToPlay,
                             Action OnVideoFinish, Action OnSkip, Action OnFail);
    // The ads service decides whether one shows; OnVideoFinish runs in every case.
    static void ShowInterstitialAd(const std::string& locationName, Action OnNoConnection, Action OnNoAdsToPlay,
                                   Action OnVideoFinish);
    static void ShowBannerAd();
    // Finished runs OnVideoFinish, Skipped OnSkip; a failure shows the "no ad" pop-up with OnFail.
    static void VideoFinished(VideoResult result, Action OnVideoFinish, Action OnSkip, Action OnFail);
};
