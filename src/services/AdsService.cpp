/*
 * Simulates an ad network: it decides whether a request gets an advertisement, runs the playing
 * one on a clock and reports how it ended. A request either is answered at once or becomes the
 * single playing ad, which Update or CloseAd later brings to End. Each request is logged and kept
 * in a bounded history, where "playing" is replaced by the final answer. Whether an ad is loaded
 * is decided once and remembered until a request uses it up or the settings change.
 */
#include "services/AdsService.h"
#include <algorithm>
#include <cctype>
#include "platform/NetworkReachability.h"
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

// Ignores case and also accepts the names VideoResultName gives. For an unknown name it returns
// false and leaves result untouched.
bool VideoResultFromName(const std::string& name, VideoResult& result) {
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "finished") result = VideoResult::Finished;
    else if (lower == "skipped") result = VideoResult::Skipped;
    else if (lower == "failed") result = VideoResult::Failed;
    else if (lower == "no-connection" || lower == "failednointernet") result = VideoResult::FailedNoInternet;
    else return false;
    return true;
}

namespace {
const char* KindWord(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded video" : "interstitial"; }
// A scripted skip: the player looks for a second, then closes.
constexpr float kScriptedSkipAfter = 1.0f;
}  // namespace

// Negative lengths become 0, which makes an ad end as soon as it starts. An ad already playing
// keeps the length it was started with.
void AdsService::SetSettings(const AdNetworkSettings& settings) {
    _settings = settings;
    _settings.rewardedSeconds = std::max(0.0f, _settings.rewardedSeconds);
    _settings.interstitialSeconds = std::max(0.0f, _settings.interstitialSeconds);
    _settings.fillRate = std::clamp(_settings.fillRate, 0.0f, 1.0f);
    // Drops the remembered load, so the new fill rate counts from the next check.
    _loaded.reset();
}

bool AdsService::IsConnected() const {
    // A connection value in the settings overrides the real network state.
    return _settings.connection ? *_settings.connection : NetworkReachability::IsReachable();
}

// The first call decides and later calls repeat the answer, so CanShowRewardAd and the
// ShowRewardAd after it agree. The random state moves on only for rates strictly between 0 and 1.
bool AdsService::Fill() const {
    if (!_loaded) {
        if (_settings.fillRate >= 1.0f) _loaded = true;
        else if (_settings.fillRate <= 0.0f) _loaded = false;
        else {
            // splitmix64: small, and the same sequence everywhere.
            std::uint64_t z = (_fillState += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            // The top 53 bits fit a double exactly and give a roll from 0 up to but not including
            // 1. At a fill rate of 0.25, a roll of 0.2 fills and a roll of 0.25 does not.
            const double roll = static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
            _loaded = roll < static_cast<double>(_settings.fillRate);
        }
    }
    return *_loaded;
}

bool AdsService::CanShowRewardAd(const std::string&) const { return !_playing && IsConnected() && Fill(); }

void AdsService::Record(AdKind kind, const std::string& location, std::string answer) {
    ++_requestCount;
    // At capacity the oldest entry makes room. The count keeps rising, so each entry's number
    // stays unique even after older ones are gone.
    if (_requests.size() >= kRequestCapacity) _requests.pop_front();
    services_log::Info("Ads: " + std::string(KindWord(kind)) + " at " + location + " -> " + answer);
    _requests.push_back({kind, location, std::move(answer), _requestCount});
}

void AdsService::Answer(const std::string& answer) {
    // The playing request is the latest one: nothing else is recorded while it plays but refusals.
    for (auto it = _requests.rbegin(); it != _requests.rend(); ++it)
        if (it->answer == "playing") {
            services_log::Info("Ads: " + std::string(KindWord(it->kind)) + " at " + it->location + " -> " + answer);
            it->answer = answer;
            return;
        }
}

// The callback may run before this method returns: on every refusal or failure, and also when the
// video has no length.
void AdsService::ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onComplete) {
    auto finishNow = [&](VideoResult result, const std::string& answer) {
        Record(AdKind::Rewarded, location, answer);
        if (onComplete) onComplete(result);
    };
    // One at a time: a second request while one plays gets no video.
    if (_playing) return finishNow(VideoResult::Failed, "refused");
    std::optional<VideoResult> scripted;
    // Taken after the refusal check, so a refused request uses up no scripted answer, while one
    // that fails for lack of connection does.
    if (!_nextAnswers.empty()) {
        scripted = _nextAnswers.front();
        _nextAnswers.pop_front();
    }
    if (!IsConnected() || scripted == VideoResult::FailedNoInternet)
        return finishNow(VideoResult::FailedNoInternet, "no-connection");
    // Leaves before Fill, so a scripted failure does not use up the load. A scripted Finished or
    // Skipped still needs one.
    if (scripted == VideoResult::Failed) return finishNow(VideoResult::Failed, "Failed");
    const bool filled = Fill();
    // The next request finds a new load, whatever this one found.
    _loaded.reset();
    if (!filled) return finishNow(VideoResult::Failed, "no-fill");
    _playing = PlayingAd{AdKind::Rewarded, location, _settings.rewardedSeconds, 0.0f};
    _onRewardEnd = std::move(onComplete);
    _closeAt.reset();
    // Closed while it still plays, however short it is.
    if (scripted == VideoResult::Skipped) _closeAt = std::min(kScriptedSkipAfter, _settings.rewardedSeconds * 0.5f);
    // Recorded before End can run below, because Answer searches for the "playing" entry.
    Record(AdKind::Rewarded, location, "playing");
    // Tested first, so a scripted skip of a video with length 0 still counts as skipped.
    if (_closeAt && *_closeAt <= 0.0f) End(true);
    else if (_playing->length <= 0.0f) End(false);
}

// Follows the rewarded path but takes no scripted answers, and its callback carries no result, so
// the caller cannot tell a shown ad from a missing one.
void AdsService::ShowInterstitialAd(const std::string& location, std::function<void()> onComplete) {
    auto finishNow = [&](const std::string& answer) {
        Record(AdKind::Interstitial, location, answer);
        if (onComplete) onComplete();
    };
    if (_playing) return finishNow("refused");
    if (!IsConnected()) return finishNow("no-connection");
    const bool filled = Fill();
    _loaded.reset();
    if (!filled) return finishNow("no-fill");
    _playing = PlayingAd{AdKind::Interstitial, location, _settings.interstitialSeconds, 0.0f};
    _onInterstitialEnd = std::move(onComplete);
    _closeAt.reset();
    Record(AdKind::Interstitial, location, "playing");
    if (_playing->length <= 0.0f) End(false);
}

void AdsService::SetBannerAdsEnabled(bool enabled) {
    _bannerEnabled = enabled;
    services_log::Info(enabled ? "Ads: banner on" : "Ads: banner off");
}

float AdsService::RemainingSeconds() const {
    return _playing ? std::max(0.0f, _playing->length - _playing->elapsed) : 0.0f;
}

void AdsService::Update(float seconds) {
    if (!_playing || seconds <= 0.0f) return;
    _playing->elapsed += seconds;
    // The early close is checked first, so one large step that passes both times still ends as a
    // skip.
    if (_closeAt && _playing->elapsed >= *_closeAt) End(true);
    else if (_playing->elapsed >= _playing->length) End(false);
}

void AdsService::CloseAd() {
    if (!_playing) return;
    // Closing after 5 of 30 seconds counts as early, which makes a rewarded video Skipped.
    End(_playing->elapsed < _playing->length);
}

void AdsService::QueueNextRewardAnswer(VideoResult result) {
    // A script can only answer so far ahead.
    if (_nextAnswers.size() >= kRequestCapacity) _nextAnswers.pop_front();
    _nextAnswers.push_back(result);
}

// Needs a playing ad, since it reads _playing unchecked; its callers make sure of that.
void AdsService::End(bool closedEarly) {
    // Cleared before the callback: the caller may ask for the next advertisement from it.
    const PlayingAd ad = *_playing;
    _playing.reset();
    _closeAt.reset();
    if (ad.kind == AdKind::Rewarded) {
        const VideoResult result = closedEarly ? VideoResult::Skipped : VideoResult::Finished;
        Answer(VideoResultName(result));
        // Moved to a local and the member cleared before the call, because a new request made
        // inside the callback stores its own callback in that member.
        auto done = std::move(_onRewardEnd);
        _onRewardEnd = nullptr;
        if (done) done(result);
    } else {
        Answer(closedEarly ? "closed" : "Finished");
        auto done = std::move(_onInterstitialEnd);
        _onInterstitialEnd = nullptr;
        if (done) done();
    }
}
