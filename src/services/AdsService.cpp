#include "services/AdsService.h"
#include <cctype>
#include "services/ServicesLog.h"

const char* VideoResultName(VideoResult result) {
    switch (result) {
        case VideoResult::Failed: return "Failed";
        case VideoResult::FailedNoInternet: return "FailedNoInternet";
        case VideoResult::Skipped: return "Skipped";
        case VideoResult::Finished: return "Finished";
    }
    return "Failed";
}

bool VideoResultFromName(const std::string& name, VideoResult& result) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "finished") result = VideoResult::Finished;
    else if (lower == "skipped") result = VideoResult::Skipped;
    else if (lower == "failed") result = VideoResult::Failed;
    else if (lower == "no-connection" || lower == "failednointernet") result = VideoResult::FailedNoInternet;
    else return false;
    return true;
}

bool AdsService::CanShowRewardAd(const std::string&) const { return _rewardAvailable; }

void AdsService::ShowRewardAd(const std::string& location, const std::function<void(VideoResult)>& onComplete) {
    VideoResult result = _rewardAnswer;
    if (!_nextAnswers.empty()) {
        result = _nextAnswers.front();
        _nextAnswers.pop_front();
    }
    _requests.push_back("reward " + location + " " + VideoResultName(result));
    services_log::Info("Ads: rewarded video at " + location + " -> " + VideoResultName(result));
    if (onComplete) onComplete(result);
}

void AdsService::ShowInterstitialAd(const std::string& location, const std::function<void()>& onComplete) {
    _requests.push_back("interstitial " + location);
    services_log::Info("Ads: interstitial at " + location);
    if (onComplete) onComplete();
}

void AdsService::SetBannerAdsEnabled(bool enabled) {
    _bannerEnabled = enabled;
    services_log::Info(enabled ? "Ads: banner on" : "Ads: banner off");
}
