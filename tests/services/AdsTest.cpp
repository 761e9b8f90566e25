// The local ad network and the game's glue over it: videos play for their length, a close before
// the end skips, one plays at a time, and each ending reaches only the caller's matching action.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/NetworkReachability.h"
#include "services/AdController.h"
#include "services/Umbrella.h"

namespace {

class Ads : public ::testing::Test {
protected:
    void SetUp() override {
        // The services are reached through static calls and shared by the tests of this process,
        // so they are reset before this test's settings go in.
        Umbrella::Reset();
        NetworkReachability::SetOverride(true);
        AdNetworkSettings s;
        s.rewardedSeconds = 5;
        s.interstitialSeconds = 3;
        Umbrella::Ads().SetSettings(s);
    }
    // Lifts the forced network state; otherwise a test that ended offline would leave later ones
    // offline too.
    void TearDown() override { NetworkReachability::SetOverride(std::nullopt); }

    // Plays the network on for this many seconds in frames of 1/30 s.
    static void Play(float seconds) {
        // The small allowance absorbs rounding in the repeated additions of 1/30. Without it, 2 s
        // could come to 61 frames instead of 60 if the sum ended a hair below 2.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 30.0f) Umbrella::Ads().Update(1.0f / 30.0f);
    }

    // Asks for a rewarded video through the glue; each action adds its name to `ran`.
    void Request(const std::string& location = "cash_rain") {
        // The five actions are told apart by position alone: no connection, no ad, finished,
        // skipped, failed.
        AdController::ShowRewardAd(
            location, [this] { ran.push_back("no-connection"); }, [this] { ran.push_back("no-ads"); },
            [this] { ran.push_back("finish"); }, [this] { ran.push_back("skip"); }, [this] { ran.push_back("fail"); });
    }
    // Compared as a whole list, so a second action run by mistake fails a test just as a wrong one
    // does.
    std::vector<std::string> ran;
};

TEST_F(Ads, ARewardedVideoPlaysItsLengthWithACountdownThenFinishes) {
    AdsService& ads = Umbrella::Ads();
    Request("mine_boost");
    ASSERT_TRUE(ads.Playing());
    EXPECT_EQ(ads.Playing()->location, "mine_boost");
    Play(2.0f);
    // 5 s less 2 s leaves 3 s; the tolerance of 0.05 is wider than one frame of 0.033 s.
    EXPECT_NEAR(ads.RemainingSeconds(), 3.0f, 0.05f);
    EXPECT_TRUE(ran.empty());
    // Brings the total to 5.1 s, just past the video's 5 s.
    Play(3.1f);
    EXPECT_FALSE(ads.Playing());
    EXPECT_EQ(ran, std::vector<std::string>{"finish"});
    EXPECT_EQ(ads.Requests().back().answer, "Finished");
}

TEST_F(Ads, ClosingBeforeTheEndSkipsAndRunsOnlyOnSkip) {
    Request();
    Play(1.0f);
    Umbrella::Ads().CloseAd();
    EXPECT_EQ(ran, std::vector<std::string>{"skip"});
    EXPECT_EQ(Umbrella::Core().OpenPopUps(), 0u) << "a skip shows no pop-up";
    EXPECT_EQ(Umbrella::Ads().Requests().back().answer, "Skipped");
}

TEST_F(Ads, AFailureRunsOnFailOnlyOnceTheNoAdPopUpCloses) {
    // The queued answer is used by the next request, and a failure comes back within that call, so
    // no frames need to be played before the pop-up is there.
    Umbrella::Ads().QueueNextRewardAnswer(VideoResult::Failed);
    Request();
    // The action is held back while the pop-up is open, which lets the player read it before the
    // game goes on.
    EXPECT_TRUE(ran.empty());
    ASSERT_NE(Umbrella::Core().CurrentPopUp(), nullptr);
    EXPECT_EQ(Umbrella::Core().CurrentPopUp()->text,
              Umbrella::Localisation().GetLocalisedString("PopupNoConnection.NoAdToShow"));
    Umbrella::Core().ClosePopUp();
    EXPECT_EQ(ran, std::vector<std::string>{"fail"});
}

TEST_F(Ads, ScriptedAnswersStandInForThePlayer) {
    // The `play` field is how long the network must run before the answer is due: past the full 5
    // s for a finished video, about a second for a scripted skip that needs no CloseAd, and
    // nothing for the two failures.
    struct Case {
        VideoResult answer;
        float play;
        std::vector<std::string> ran;
        bool popUp;
    };
    const Case cases[] = {
        {VideoResult::Finished, 5.1f, {"finish"}, false},
        {VideoResult::Skipped, 1.1f, {"skip"}, false},
        {VideoResult::Failed, 0.0f, {}, true},
        {VideoResult::FailedNoInternet, 0.0f, {}, true},
    };
    for (const Case& c : cases) {
        // Closing the pop-ups at the end of a round runs the action that was waiting on them, so
        // the list has to be emptied before the next case.
        ran.clear();
        Umbrella::Ads().QueueNextRewardAnswer(c.answer);
        Request();
        Play(c.play);
        EXPECT_FALSE(Umbrella::Ads().Playing()) << VideoResultName(c.answer);
        // Read while the pop-up is still open, which is why both failures expect an empty list
        // here.
        EXPECT_EQ(ran, c.ran) << VideoResultName(c.answer);
        EXPECT_EQ(Umbrella::Core().OpenPopUps(), c.popUp ? 1u : 0u) << VideoResultName(c.answer);
        while (Umbrella::Core().OpenPopUps() > 0) Umbrella::Core().ClosePopUp();
    }
}

TEST_F(Ads, OneAtATimeARequestWhilePlayingIsRefused) {
    AdsService& ads = Umbrella::Ads();
    int interstitialDone = 0;
    ads.ShowInterstitialAd("latest_level_PC", [&] { ++interstitialDone; });
    EXPECT_FALSE(ads.CanShowRewardAd("cash_rain"));
    // Starts as the opposite of the expected answer, so a callback that never ran would be
    // noticed.
    VideoResult got = VideoResult::Finished;
    ads.ShowRewardAd("cash_rain", [&](VideoResult r) { got = r; });
    EXPECT_EQ(got, VideoResult::Failed);
    EXPECT_EQ(ads.Requests().back().answer, "refused");
    int second = 0;
    // A refused interstitial calls back at once, because the caller's flow continues from that
    // callback. The first one is still playing, so its own count stays 0 until its 3 s are over.
    ads.ShowInterstitialAd("purchase_door_one", [&] { ++second; });
    EXPECT_EQ(second, 1) << "a refused interstitial still finishes its flow";
    EXPECT_EQ(interstitialDone, 0);
    Play(3.1f);
    EXPECT_EQ(interstitialDone, 1);
    EXPECT_TRUE(ads.CanShowRewardAd("cash_rain"));
}

TEST_F(Ads, WithoutNetworkTheServicesOwnTextAndOnNoConnection) {
    // The device itself is offline here, so the request ends in the service's fixed text and not
    // in the localised no-ad text used when a video fails.
    NetworkReachability::SetOverride(false);
    Request();
    EXPECT_FALSE(Umbrella::Ads().Playing());
    ASSERT_NE(Umbrella::Core().CurrentPopUp(), nullptr);
    EXPECT_EQ(Umbrella::Core().CurrentPopUp()->text, CoreService::kNoConnectionText);
    Umbrella::Core().ClosePopUp();
    EXPECT_EQ(ran, std::vector<std::string>{"no-connection"});
}

TEST_F(Ads, FillRateAndConnectionOfTheNetwork) {
    AdNetworkSettings s = Umbrella::Ads().Settings();
    // With lengths of zero an ad ends inside the call that asked for it. The loop below depends on
    // this: it reads `shown` straight after the request, and the callback refers to a variable
    // that lives for one round only.
    s.rewardedSeconds = 0;
    s.interstitialSeconds = 0;
    s.fillRate = 0.0f;
    Umbrella::Ads().SetSettings(s);
    Request();
    EXPECT_EQ(Umbrella::Core().OpenPopUps(), 1u) << "nothing to fill it: the no-ad pop-up";
    Umbrella::Core().ClosePopUp();
    EXPECT_EQ(ran, std::vector<std::string>{"no-ads"});

    s.fillRate = 0.5f;
    Umbrella::Ads().SetSettings(s);
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
        bool shown = false;
        Umbrella::Ads().ShowRewardAd("x", [&](VideoResult r) { shown = r == VideoResult::Finished; });
        filled += shown ? 1 : 0;
    }
    // At a rate of 0.5, 400 requests fill about 200 times with a standard deviation of 10, so the
    // limits of 140 and 260 lie six deviations away and chance alone practically never breaks
    // them.
    EXPECT_GT(filled, 140);
    EXPECT_LT(filled, 260);

    s.fillRate = 1.0f;
    // Overrides the connection for the ad network alone; the forced device state from SetUp is
    // still online.
    s.connection = false;
    Umbrella::Ads().SetSettings(s);
    VideoResult got = VideoResult::Finished;
    Umbrella::Ads().ShowRewardAd("x", [&](VideoResult r) { got = r; });
    EXPECT_EQ(got, VideoResult::FailedNoInternet) << "the device is online, the network is not";
    int done = 0;
    Umbrella::Ads().ShowInterstitialAd("x", [&] { ++done; });
    // An interstitial that cannot be shown completes its flow as well, exactly once.
    EXPECT_EQ(done, 1);
    // The loop alone makes 400 requests: the kept list stops at its capacity while the counter
    // goes on.
    EXPECT_LE(Umbrella::Ads().Requests().size(), AdsService::kRequestCapacity);
    EXPECT_GT(Umbrella::Ads().RequestCount(), static_cast<std::int64_t>(AdsService::kRequestCapacity));
}

TEST_F(Ads, TheBannerIsAskedForThroughTheGlue) {
    EXPECT_FALSE(Umbrella::Ads().BannerEnabled());
    AdController::ShowBannerAd();
    EXPECT_TRUE(Umbrella::Ads().BannerEnabled());
}

TEST(AdAnswers, ReadFromTheirNames) {
    struct Case {
        const char* text;
        VideoResult result;
    };
    // Names are matched whatever their case, and two spellings, "no-connection" and
    // "FailedNoInternet", give the same result.
    for (const Case& c : {Case{"finished", VideoResult::Finished}, Case{"Skipped", VideoResult::Skipped},
                          Case{"failed", VideoResult::Failed}, Case{"no-connection", VideoResult::FailedNoInternet},
                          Case{"FailedNoInternet", VideoResult::FailedNoInternet}}) {
        VideoResult r = VideoResult::Finished;
        EXPECT_TRUE(VideoResultFromName(c.text, r)) << c.text;
        EXPECT_EQ(r, c.result) << c.text;
    }
    // An unknown name returns false and leaves the output as it was, so a caller can preset a
    // default.
    VideoResult r = VideoResult::Skipped;
    EXPECT_FALSE(VideoResultFromName("maybe", r));
    EXPECT_EQ(r, VideoResult::Skipped);
}

}  // namespace
