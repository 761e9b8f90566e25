// Reward panels: an offer's actions, the video before the bonus, the money reward's payout and
// the welcome back.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "AdsAtOnce.h"
#include "ScreensFixture.h"
#include "core/ListResources.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/IRewardReceiver.h"
#include "screens/MoneyRewardPanel.h"
#include "screens/Reward.h"
#include "screens/RewardPanel.h"
#include "screens/WelcomeBackPanel.h"

namespace {

// Takes each flight's units at once and remembers when each flight came, in physics steps.
class Receiver : public Component, public IRewardReceiver {
public:
    std::vector<int> flights;
    std::vector<long long> frames;
    int units = 0;
    // Units announced through HoldReward and not yet delivered. It returns to 0 when the flights
    // bring exactly what was announced.
    int held = 0;
    void AddRewardResource(Resource*, int count, glm::vec3, std::function<void()> onAddResource) override {
        flights.push_back(count);
        held -= count;
        for (int i = 0; i < count; ++i) {
            ++units;
            // Called once per unit, not once per flight, and it may be empty.
            if (onAddResource) onAddResource();
        }
    }
    void HoldReward(Resource*, int n) override { held += n; }
};

// Builds offers with their buttons and texts and lets the ads run in step with the frames. The
// tests press the buttons and read the panel, the ads, the analytics and the pop-ups.
class RewardPanels : public ScreensFixture {
protected:
    RewardPanels() {
        // Ads run on unscaled time, so a time scale of 0 would not hold up a video. The lambda
        // asks for Ads() on each frame instead of keeping a reference across the reset below.
        driver.AddFrameHook([](float, float unscaled) { Umbrella::Ads().Update(unscaled); });
        // Umbrella is reached through static calls, so requests, events and pop-ups would carry
        // over from the test before. The ad answers are set up after the reset.
        Umbrella::Reset();
        AnswerAdsAtOnce();
    }
    // The override is static as well, so it is taken off for the tests that follow.
    ~RewardPanels() override { NetworkReachability::SetOverride(std::nullopt); }

    // P can be a panel type with the same fields as RewardPanel. Each call points accept, and deny
    // if asked for, at the newest panel's buttons; without withDeny the panel gets no decline
    // button.
    template <typename P = RewardPanel>
    P* MakePanel(bool withDeny) {
        GameObject* go = Make("Offer");
        auto* panel = go->AddComponent<P>();
        panel->Visual = Make("Visual", go);
        panel->_reward = go->AddComponent<Reward>();
        accept = Make("Accept", go)->AddComponent<Button>();
        panel->ApplyButton = accept;
        panel->ApplyRewardText = Make("Text", go)->AddComponent<Text>();
        if (withDeny) {
            deny = Make("Deny", go)->AddComponent<Button>();
            panel->DenyButton = deny;
        }
        panel->AnalyticsSettings._analyticsId = "offer";
        return panel;
    }
    void SetAdLength(float seconds) {
        // Works on a copy of the current settings, so the other values stay as they were.
        AdNetworkSettings s = Umbrella::Ads().Settings();
        s.rewardedSeconds = seconds;
        Umbrella::Ads().SetSettings(s);
    }
    // Needs at least one event to have been sent, since back() on an empty list is undefined.
    const GenericEvent& LastEvent() const { return Umbrella::Analytics().Recent().back().event; }

    Button* accept = nullptr;
    Button* deny = nullptr;
};

TEST_F(RewardPanels, OnlyTheLastShowsActionsRun) {
    RewardPanel* panel = MakePanel(true);
    std::vector<std::string> ran;
    panel->Show([&] { ran.push_back("apply 1"); }, [&] { ran.push_back("deny 1"); }, "", "", true, true, "room_1");
    // The first flag says whether accepting closes the panel, the second whether a video comes
    // first. This offer stays up after accept, so both of its buttons can be tried, and neither
    // may run an action of the first offer.
    panel->Show([&] { ran.push_back("apply 2"); }, [&] { ran.push_back("deny 2"); }, "x2", "", false, true, "room_1");
    accept->Press();
    EXPECT_EQ(ran, std::vector<std::string>{"apply 2"});
    EXPECT_TRUE(panel->IsShown()) << "the second offer keeps the panel up";
    EXPECT_EQ(panel->ApplyRewardText->text, "x2");
    deny->Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"apply 2", "deny 2"}));
    EXPECT_EQ(LastEvent().EventName(), "rv_offered");
    // The first bool of the event tells whether the offer was taken: false after this decline,
    // true after a granted video.
    EXPECT_FALSE(LastEvent().BoolParams().at(0));
}

TEST_F(RewardPanels, SkippedAndFailedVideosKeepThePanelAndItsOffer) {
    RewardPanel* panel = MakePanel(false);
    int applied = 0;
    panel->Show([&] { ++applied; }, nullptr, "", "", true, true, "room_2");
    Umbrella::Ads().QueueNextRewardAnswer(VideoResult::Skipped);
    accept->Press();
    Frames(2);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(panel->IsShown());
    // A skipped video ends the request without a pop-up, so the offer can be accepted again
    // straight away.
    EXPECT_FALSE(panel->IsAdPending());

    Umbrella::Ads().QueueNextRewardAnswer(VideoResult::Failed);
    accept->Press();
    // A failed video opens a pop-up, and the request counts as pending until that is closed. This
    // is what holds back the second press.
    EXPECT_TRUE(panel->IsAdPending()) << "until the pop-up is closed";
    accept->Press();
    EXPECT_EQ(Umbrella::Core().OpenPopUps(), 1u) << "pressed again meanwhile: no second request";
    Umbrella::Core().ClosePopUp();
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(panel->IsShown());

    // Both queued answers are used up, so this video is granted, and within the press itself.
    accept->Press();
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(LastEvent().StringParams().at(0), "offer");
    EXPECT_EQ(LastEvent().StringParams().at(1), "room_2");
    EXPECT_TRUE(LastEvent().BoolParams().at(0));
}

TEST_F(RewardPanels, AcceptPressedTwiceWhileTheVideoPlaysGrantsOnce) {
    SetAdLength(3.0f);
    RewardPanel* panel = MakePanel(false);
    int applied = 0;
    panel->Show([&] { ++applied; }, nullptr, "", "", true, true, "");
    accept->Press();
    // The later presses come 1 s into the 3 s video; the 2.5 s after them take it past its end.
    Seconds(1.0f);
    accept->Press();
    accept->Press();
    Seconds(2.5f);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(AdRequestsSince(0, AdKind::Rewarded).size(), 1u);
    EXPECT_EQ(Umbrella::Core().OpenPopUps(), 0u);
}

TEST_F(RewardPanels, WithoutAVideoTheOfferIsGrantedAtOnceAndNotReported) {
    RewardPanel* panel = MakePanel(false);
    int applied = 0;
    int denied = 0;
    panel->Show([&] { ++applied; }, [&] { ++denied; }, "", "", true, false, "");
    // Taken after Show, so only what the press itself sends could change the count.
    const long long before = Umbrella::Analytics().SentCount();
    accept->Press();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Umbrella::Ads().RequestCount(), 0);
    EXPECT_EQ(Umbrella::Analytics().SentCount(), before);
    EXPECT_EQ(denied, 0) << "a panel without a decline button never declines";
}

// A reward above 50 is split into 50 equal flights, and what does not divide evenly is handed over
// at the press. A smaller reward flies one unit at a time.
TEST_F(RewardPanels, MoneyRewardsArePaidInAtMostFiftyFlightsAPhysicsStepApart) {
    struct Case {
        int reward;
        int rest;
        int per;
        int loops;
    };
    // 120 / 50 gives 2 per flight with 20 left over, and 20 + 2 * 50 is 120 again. 37 is below 50,
    // so it takes 37 flights of 1.
    const Case cases[] = {{37, 0, 1, 37}, {101, 1, 2, 50}, {120, 20, 2, 50}, {12, 0, 1, 12}};
    auto table = ListResources::CreateDefault();
    for (const Case& c : cases) {
        auto* panel = MakePanel<MoneyRewardPanel>(false);
        panel->RewardResource = table->GetResource(CurrencyType::Dollar);
        auto* receiver = Make("Player")->AddComponent<Receiver>();
        int given = 0;
        int applied = 0;
        // Made anew for each case, so a log line from an earlier reward cannot satisfy the checks.
        Log::Capture capture;
        panel->Show(
            receiver, [&] { ++applied; }, nullptr, c.reward, [&] { ++given; }, true, "");
        EXPECT_EQ(panel->ApplyRewardText->text, std::to_string(c.reward));
        accept->Press();
        EXPECT_EQ(applied, 1);
        // The whole reward is held first and the rest is then delivered from it: for 120 that
        // leaves 100 held and 20 received.
        EXPECT_EQ(receiver->held, c.reward - c.rest) << "all of it is the player's from the start";
        EXPECT_EQ(receiver->units, c.rest);
        EXPECT_TRUE(capture.Contains(std::to_string(c.reward) + "   =  " + std::to_string(c.rest) + "   +  " +
                                     std::to_string(c.per) + "  *  " + std::to_string(c.loops)));
        for (int step = 1; step <= c.loops; ++step) {
            // The frame is as long as one physics step, so each pass brings exactly one flight.
            // The given action has to come with the last flight, not before.
            driver.Step(Time::kFixedDeltaTime);
            EXPECT_EQ(receiver->units, c.rest + step * c.per) << c.reward << " after step " << step;
            EXPECT_EQ(given, step == c.loops ? 1 : 0) << c.reward << " after step " << step;
        }
        // More frames after the payout, to show that nothing is paid or reported twice.
        Frames(5);
        EXPECT_EQ(receiver->units, c.reward);
        EXPECT_EQ(receiver->held, 0);
        EXPECT_EQ(given, 1);
        EXPECT_TRUE(capture.Contains(std::to_string(c.reward) + "/" + std::to_string(c.reward)));
        EXPECT_FALSE(panel->IsShown());
        scene.Destroy(&panel->gameObject());
        scene.Destroy(&receiver->gameObject());
        Frames(1);
    }
}

TEST_F(RewardPanels, AMoneyRewardGoingAwayMidPayoutHandsOverTheRest) {
    auto table = ListResources::CreateDefault();
    auto* panel = MakePanel<MoneyRewardPanel>(false);
    panel->RewardResource = table->GetResource(CurrencyType::Dollar);
    auto* receiver = Make("Player")->AddComponent<Receiver>();
    int given = 0;
    panel->Show(
        receiver, nullptr, nullptr, 120, [&] { ++given; }, true, "");
    accept->Press();
    for (int i = 0; i < 10; ++i) driver.Step(Time::kFixedDeltaTime);
    // 20 at the press and 10 flights of 2.
    EXPECT_EQ(receiver->units, 40);
    scene.Destroy(&panel->gameObject());
    Frames(1);
    // The 80 units still held arrive when the panel is destroyed, and the given action still runs
    // once.
    EXPECT_EQ(receiver->units, 120);
    EXPECT_EQ(receiver->held, 0);
    EXPECT_EQ(given, 1);
    // Nothing, not even a log line, for a reward of 0 or less.
    auto* again = MakePanel<MoneyRewardPanel>(false);
    again->RewardResource = table->GetResource(CurrencyType::Dollar);
    Log::Capture capture;
    again->GiveMoney(receiver, 0, [&] { ++given; });
    again->GiveMoney(receiver, -5, [&] { ++given; });
    EXPECT_EQ(given, 1);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(RewardPanels, TheWelcomeBackShowsWhatWasMadeAndATapClosesIt) {
    GameObject* go = Make("WelcomeBack");
    auto* panel = go->AddComponent<WelcomeBackPanel>();
    panel->Visual = Make("Visual", go);
    panel->AwayText = Make("Away", go)->AddComponent<Text>();
    panel->CloseButton = Make("Tap", go)->AddComponent<Button>();
    panel->Visual->SetActive(false);
    Frames(1);
    // Show returns whether it opened the panel, and it refuses when every amount is 0.
    EXPECT_FALSE(panel->Show(7200, {{"BTC", 0}, {"ETH", 0}})) << "nothing made: nothing shown";
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->Show(7230, {{"BTC", 40}, {"ETH", 0}, {"DOGE", 3}}));
    EXPECT_TRUE(panel->IsShown());
    // 7230 s is two hours and half a minute. The odd seconds are dropped, and no minutes are
    // written when there are none.
    EXPECT_EQ(panel->AwayText->text, "你离开了 2 小时");
    // Coins that made nothing are left out, and the others keep the order they were given in.
    EXPECT_EQ(panel->Lines(), (std::vector<std::string>{"BTC  +40", "DOGE  +3"}));
    panel->CloseButton->Press();
    EXPECT_FALSE(panel->IsShown());

    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds are cut off, not rounded, so 125 gives 2 minutes, but less than a minute still reads
    // as 1. Parts that are zero are left out: 86400 is just one day.
    for (const Case& c : {Case{20, "1 分钟"}, Case{125, "2 分钟"}, Case{3600 + 5 * 60, "1 小时 5 分钟"},
                          Case{3 * 86400 + 7200 + 59, "3 天 2 小时"}, Case{86400, "1 天"}})
        EXPECT_EQ(WelcomeBackPanel::AwayTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
