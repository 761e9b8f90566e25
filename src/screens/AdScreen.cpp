/*
 * Mirrors the ads service onto the scene once a frame. LateUpdate asks which ad is playing and
 * brings the ad view, the banner strip, the countdown, the kind label and the progress bar into
 * line with the answer. No playback state is kept here; the close button only passes a request
 * back to the service.
 */
#include "screens/AdScreen.h"
#include <cmath>
#include <fmt/format.h>
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/GlyphCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Umbrella.h"

namespace {
constexpr const char* kRewardedWords = "看完视频领取奖励";
constexpr const char* kInterstitialWords = "广告";
}  // namespace

void AdScreen::Awake() {
    GlyphCatalog::Add(kRewardedWords);
    GlyphCatalog::Add(kInterstitialWords);
}

void AdScreen::Start() {
    if (Button* close = CloseButton.Get()) close->onClick.Subscribe([] { Umbrella::Ads().CloseAd(); });
    LateUpdate();
}

void AdScreen::LateUpdate() {
    const AdsService& ads = Umbrella::Ads();
    const auto& playing = ads.Playing();
    // Compared with the current state first, so SetActive runs only on a change.
    if (GameObject* v = Visual.Get(); v && v->activeSelf() != playing.has_value()) v->SetActive(playing.has_value());
    if (GameObject* b = Banner.Get()) {
        const bool show = ads.BannerEnabled() && !playing;
        if (b->activeSelf() != show) b->SetActive(show);
    }
    if (!playing) return;
    const float remaining = ads.RemainingSeconds();
    if (Text* t = Countdown.Get()) {
        // Rounds up, so 4.2 seconds left reads 5. Taking off 0.0001 first keeps a hair over a
        // whole number, such as 3.00005, from reading 4.
        std::string text = fmt::format("{}", static_cast<int>(std::ceil(remaining - 1e-4f)));
        if (t->text != text) t->text = std::move(text);
    }
    if (Text* t = Kind.Get()) {
        const char* word = playing->kind == AdKind::Rewarded ? kRewardedWords : kInterstitialWords;
        if (t->text != word) t->text = word;
    }
    // A length of zero cannot be divided by, so the bar shows full.
    if (Image* p = Progress.Get()) p->fillAmount = playing->length > 0 ? playing->elapsed / playing->length : 1.0f;
}
