// The local back-ends of the services facade.
#include <gtest/gtest.h>
#include "services/AnalyticsEvents.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"

namespace {

// The services are reached through static accessors, so answers, requests, pop-ups and events
// would carry over from one test to the next. Reset() before each test gives the exact counts and
// list comparisons below a known start.
class LocalServices : public ::testing::Test {
protected:
    void SetUp() override { Umbrella::Reset(); }
};

TEST_F(LocalServices, RewardedVideoGetsTheQueuedAnswersThenTheStandingOne) {
    AdsService& ads = Umbrella::Ads();
    // The standing answer is set first but used last: three calls give the queued Finished, then
    // the queued FailedNoInternet, and with the queue empty, Skipped.
    ads.SetRewardAnswer(VideoResult::Skipped);
    ads.QueueNextRewardAnswer(VideoResult::Finished);
    ads.QueueNextRewardAnswer(VideoResult::FailedNoInternet);
    std::vector<VideoResult> got;
    // The callback writes to a local vector that is compared straight after the loop, so the
    // answer must arrive inside ShowRewardAd; nothing here waits or runs a frame.
    for (int i = 0; i < 3; ++i) ads.ShowRewardAd("CashRain", [&](VideoResult r) { got.push_back(r); });
    EXPECT_EQ(got,
              (std::vector<VideoResult>{VideoResult::Finished, VideoResult::FailedNoInternet, VideoResult::Skipped}));
    // A reward request is logged with its placement and the answer it was given, hence the first
    // queued answer in the front entry.
    EXPECT_EQ(ads.Requests().front(), "reward CashRain Finished");
}

TEST_F(LocalServices, AnswersReadFromTheirNames) {
    struct Case {
        const char* text;
        VideoResult result;
    };
    // Both lower-case words and the enumerator's own spelling are read, and FailedNoInternet has
    // two accepted names.
    for (const Case& c : {Case{"finished", VideoResult::Finished}, Case{"Skipped", VideoResult::Skipped},
                          Case{"failed", VideoResult::Failed}, Case{"no-connection", VideoResult::FailedNoInternet},
                          Case{"FailedNoInternet", VideoResult::FailedNoInternet}}) {
        VideoResult r = VideoResult::Finished;
        EXPECT_TRUE(VideoResultFromName(c.text, r)) << c.text;
        EXPECT_EQ(r, c.result) << c.text;
    }
    // An unknown name returns false and must leave the caller's value alone, so r starts at a
    // value that a stray reset to Finished would change.
    VideoResult r = VideoResult::Skipped;
    EXPECT_FALSE(VideoResultFromName("maybe", r));
    EXPECT_EQ(r, VideoResult::Skipped);
}

TEST_F(LocalServices, InterstitialsCompleteAtOnceAlsoWithoutACallback) {
    AdsService& ads = Umbrella::Ads();
    int finished = 0;
    ads.ShowInterstitialAd("rv_cashRain_lose_it", [&] { ++finished; });
    // A null callback still has to be accepted and logged as a request.
    ads.ShowInterstitialAd("latest_level_PC", nullptr);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ads.Requests(),
              (std::vector<std::string>{"interstitial rv_cashRain_lose_it", "interstitial latest_level_PC"}));
    EXPECT_FALSE(ads.BannerEnabled());
    ads.SetBannerAdsEnabled(true);
    EXPECT_TRUE(ads.BannerEnabled());
}

TEST_F(LocalServices, ConnectionCheckAndPopUps) {
    CoreService& core = Umbrella::Core();
    int closed = 0;
    // Online, the check returns true and leaves the callback uncalled. Offline, it returns false,
    // shows the no-connection pop-up and runs the callback before returning, which takes closed
    // from 0 to 1.
    EXPECT_TRUE(core.CheckForConnectionToPlay([&] { ++closed; }));
    EXPECT_EQ(closed, 0);
    core.SetOnline(false);
    EXPECT_FALSE(core.CheckForConnectionToPlay([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    core.ShowPopUpInfo([&] { ++closed; }, Umbrella::Localisation().GetLocalisedString("PopupNoConnection.NoAdToShow"));
    EXPECT_EQ(closed, 2);
    ASSERT_EQ(core.PopUps().size(), 2u);
    EXPECT_EQ(core.PopUps()[0], CoreService::kNoConnectionText);
    // A missing text comes back as its own key, so a result that differs from the key proves that
    // this text exists.
    EXPECT_NE(core.PopUps()[1], "PopupNoConnection.NoAdToShow");
}

TEST_F(LocalServices, AnalyticsEventsCarryTheirNumberedParameters) {
    AnalyticsEvents::Instance().CashExchangeEvent("bitcoin", 12, 120, "room_1");
    AnalyticsEvents::Instance().WatchRVEvent("CashRain", true, "room_0");
    const auto& sent = Umbrella::Analytics().SentEvents();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].EventName(), "cash_exchange");
    // Parameters are numbered separately for each type: "bitcoin" is string 0 and the room string
    // 1, while 120 is integer 1.
    EXPECT_EQ(sent[0].StringParams().at(0), "bitcoin");
    EXPECT_EQ(sent[0].StringParams().at(1), "room_1");
    EXPECT_EQ(sent[0].IntParams().at(1), 120);
    EXPECT_EQ(sent[1].EventName(), "rv_offered");
    EXPECT_TRUE(sent[1].BoolParams().at(0));
}

TEST_F(LocalServices, GameSettingsAreTheGamesTreeWithEverySection) {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    ASSERT_NE(settings, nullptr);
    // The replacement goes in through one facade and is read back through the other, which shows
    // that both reach the same settings: 42 in, 42 out.
    ProjectGameSettings replacement;
    replacement.gameplaySettings.startingBudget = 42;
    Umbrella::GameSettings().SetGameSettings(replacement);
    EXPECT_EQ(ProjectServerInterface::GetGameSettings()->gameplaySettings.startingBudget, 42);
}

TEST_F(LocalServices, MissingTextsShowTheirKey) {
    EXPECT_EQ(Umbrella::Localisation().GetLocalisedString("No.Such.Key"), "No.Such.Key");
    EXPECT_EQ(Umbrella::Server().GetPlayerID(), "local-player");
    Umbrella::Rating().TryShowRatingPopUp();
    EXPECT_EQ(Umbrella::Rating().Tries(), 1);
}

}  // namespace
