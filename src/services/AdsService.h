// The advertisements group of the publisher's services, with a local ad network of our own:
// an advertisement plays full-screen for its length with a countdown, and closing it early skips it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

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

enum class AdKind { Rewarded, Interstitial };

struct AdNetworkSettings {
    // How long each kind plays, seconds; 0 ends it as soon as it starts.
    float rewardedSeconds = 5.0f;
    float interstitialSeconds = 3.0f;
    // Share of requests the network has an advertisement for, 0..1.
    float fillRate = 1.0f;
    // Whether the network reaches its server; unset follows the device's network.
    std::optional<bool> connection;
};

class AdsService {
public:
    struct PlayingAd {
        AdKind kind = AdKind::Rewarded;
        std::string location;
        float length = 0;
        float elapsed = 0;
    };
    // One request and how it ended: "refused" (another was playing), "no-fill", "no-connection",
    // "playing" while it plays, then "Finished", "Skipped" (a rewarded video closed early) or
    // "closed" (an interstitial closed early).
    struct Request {
        AdKind kind = AdKind::Rewarded;
        std::string location;
        std::string answer;
        std::int64_t serial = 0;
    };
    static constexpr std::size_t kRequestCapacity = 64;

    // True when a rewarded video can start now: connected, nothing playing, an ad to fill it.
    bool CanShowRewardAd(const std::string& location) const;
    // onComplete runs exactly once: at once when the video cannot start, else when it ends.
    void ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onComplete);
    // onComplete (when given) runs exactly once, also when nothing is shown.
    void ShowInterstitialAd(const std::string& location, std::function<void()> onComplete);
    void SetBannerAdsEnabled(bool enabled);
    bool BannerEnabled() const { return _bannerEnabled; }

    // Moves the advertisement on show on by real (unscaled) seconds; it ends at its length.
    void Update(float unscaledSeconds);
    // The player's close button: a rewarded video closed before its end is skipped.
    void CloseAd();
    const std::optional<PlayingAd>& Playing() const { return _playing; }
    float RemainingSeconds() const;

    // The player a script stands in for: how the next rewarded video ends. Finished plays
    // it to its end, Skipped closes it after a second, Failed and FailedNoInternet end it at once.
    void QueueNextRewardAnswer(VideoResult result);
    const std::deque<VideoResult>& QueuedAnswers() const { return _nextAnswers; }

    void SetSettings(const AdNetworkSettings& settings);
    const AdNetworkSettings& Settings() const { return _settings; }
    bool IsConnected() const;

    // The latest requests, oldest first.
    const std::deque<Request>& Requests() const { return _requests; }
    // Requests since the start, also those the list no longer holds.
    std::int64_t RequestCount() const { return _requestCount; }

private:
    void Record(AdKind kind, const std::string& location, std::string answer);
    void Answer(const std::string& answer);
    bool Fill() const;
    void End(bool closedEarly);

    AdNetworkSettings _settings;
    std::optional<PlayingAd> _playing;
    std::function<void(VideoResult)> _onRewardEnd;
    std::function<void()> _onInterstitialEnd;
    // A scripted skip closes the video once it has played this long.
    std::optional<float> _closeAt;
    std::deque<VideoResult> _nextAnswers;
    bool _bannerEnabled = false;
    std::deque<Request> _requests;
    std::int64_t _requestCount = 0;
    // Whether the network has an ad loaded, rolled when first asked and kept until one plays.
    mutable std::optional<bool> _loaded;
    // The fill rolls come from their own generator: asking for ads leaves the game's random
    // numbers as they are, and the same requests fill the same way on every run.
    mutable std::uint64_t _fillState = 0x9E3779B97F4A7C15ull;
};
