// The advertisements group of the publisher's services, with a local back-end.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

// How a rewarded video ended.
enum class VideoResult : int {
    Failed = 0,
    FailedNoInternet = 1,
    Skipped = 2,
    Finished = 3,
};

const char* VideoResultName(VideoResult result);
// Reads "finished", "skipped", "failed", "no-connection" (or the enumerator names); false otherwise.
bool VideoResultFromName(const std::string& name, VideoResult& result);

// No advertising network is wired in: interstitials complete at once; a rewarded video completes
// at once with the answer set by the player's stand-in (a test, the scenario driver).
class AdsService {
public:
    bool CanShowRewardAd(const std::string& location) const;
    // Runs onComplete exactly once.
    void ShowRewardAd(const std::string& location, const std::function<void(VideoResult)>& onComplete);
    // Runs onComplete (when given) exactly once, also when nothing is shown.
    void ShowInterstitialAd(const std::string& location, const std::function<void()>& onComplete);
    void SetBannerAdsEnabled(bool enabled);

    // The answer every rewarded video gets (Finished unless set).
    void SetRewardAnswer(VideoResult result) { _rewardAnswer = result; }
    // The answer the next rewarded video gets, ahead of the standing answer; queued in order.
    void QueueNextRewardAnswer(VideoResult result) { _nextAnswers.push_back(result); }
    void SetRewardAdAvailable(bool available) { _rewardAvailable = available; }

    bool BannerEnabled() const { return _bannerEnabled; }
    // Every request, in order: "reward <location> <answer>" or "interstitial <location>".
    const std::vector<std::string>& Requests() const { return _requests; }

private:
    VideoResult _rewardAnswer = VideoResult::Finished;
    std::deque<VideoResult> _nextAnswers;
    bool _rewardAvailable = true;
    bool _bannerEnabled = false;
    std::vector<std::string> _requests;
};
