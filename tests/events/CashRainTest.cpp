// The cash rain's timeline: cooldown, offer, rain, result, payout, and the next cooldown.
#include <algorithm>
#include "EventsFixture.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "player/BonusResource.h"
#include "player/CashRainTriggerModule.h"
#include "events/CashRainMoney.h"

namespace {
using namespace events_test;
using State = CashRainController::State;

struct RainWorld : EventsWorld {
    int stops = 0;
    RainWorld() {
        rain->OnStop += [this] { ++stops; };
        // Starts the first cooldown, so the times in the tests count from the construction of the
        // world.
        rain->StartTimer();
    }
    void Collect(int n) {
        for (int i = 0; i < n; ++i) player->cashRainMoneyModule.AddResource(Dollar());
    }
    // To the result panel with n units collected.
    void RainAndCollect(int n) {
        // Just past the 120-second cooldown. The first offer needs no advertisement, so the press
        // starts the rain at once, and the units must be added before its 15 seconds run out.
        Seconds(120.1f);
        offer->ApplyButton->Press();
        Collect(n);
        Seconds(15.1f);
    }
    std::vector<std::string> Interstitials() { return AdRequestsSince(adsBefore, AdKind::Interstitial); }
    std::vector<std::string> Rewarded() { return AdRequestsSince(adsBefore, AdKind::Rewarded); }
};

TEST(CashRain, TheFirstOfferComesAtTheCooldownAndIsFree) {
    RainWorld w;
    w.Seconds(119.9f);
    EXPECT_EQ(w.rain->CurrentState(), State::Waiting);
    EXPECT_FALSE(w.offer->IsShown());
    w.Seconds(0.2f);
    EXPECT_EQ(w.rain->CurrentState(), State::Offered);
    EXPECT_TRUE(w.offer->IsShown());
    EXPECT_FALSE(w.rain->OfferIsPlayReward());
    // Already set while the offer is merely on screen, before the player has chosen.
    EXPECT_TRUE(w.player->SawCashRain());

    w.offer->ApplyButton->Press();
    EXPECT_TRUE(w.Rewarded().empty());  // no advertisement for the first one
    EXPECT_FALSE(w.offer->IsShown());
    EXPECT_EQ(w.rain->CurrentState(), State::Raining);
    EXPECT_TRUE(w.process->IsShown());
    EXPECT_TRUE(w.player->cashRainTriggerModule->gameObject().activeSelf());
    w.Seconds(14.9f);
    EXPECT_EQ(w.rain->CurrentState(), State::Raining);
    w.Seconds(0.2f);
    EXPECT_EQ(w.rain->CurrentState(), State::Result);
    EXPECT_FALSE(w.process->IsShown());
}

// The development key: an offer now, taken as the free button would take it; the rain window
// opens as for any offer, and the next cooldown starts when the rain is over.
TEST(CashRain, KeyRStartsARainAtOnceAndTheCooldownAfterIt) {
    RainWorld w;
    int shows = 0;
    // The offer opens and is taken within the few frames after the key press, so IsShown would
    // miss it; counting OnShow proves that it was opened.
    w.offer->OnShow += [&shows] { ++shows; };
    w.Seconds(30.0f);
    // The test's frames do not end the input frame as the window does: the press ends here.
    Input::InjectKeyPress(Key::R);
    w.Frames(2);
    Input::Reset();
    EXPECT_EQ(w.rain->CurrentState(), State::Raining);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(w.offer->IsShown());
    EXPECT_TRUE(w.Rewarded().empty());
    Input::InjectKeyPress(Key::R);
    w.Frames(2);
    Input::Reset();
    EXPECT_EQ(w.rain->CurrentState(), State::Raining) << "a second press while it rains starts nothing";
    EXPECT_EQ(shows, 1);
    w.Seconds(15.1f);
    ASSERT_EQ(w.rain->CurrentState(), State::Result);
    w.result->DenyButton->Press();
    w.Seconds(3.0f);
    ASSERT_EQ(w.rain->CurrentState(), State::Waiting);
    EXPECT_EQ(w.stops, 1);
    // The cooldown began at some point during the three-second wait above, so up to 3 of its 120
    // seconds may already be gone.
    EXPECT_NEAR(w.rain->NextOfferAt() - Time::time(), 120.0f, 3.0f);
    // Brings the total to about 138 seconds, past the 120 at which the first cooldown would have
    // fired, but short of the new one, which began after the rain at about 45.
    w.Seconds(90.0f);
    EXPECT_EQ(w.rain->CurrentState(), State::Waiting) << "the cooldown dropped by the key does not fire";
}

TEST(CashRain, TheMultiplierOnTwentyFiveCollectedPaysSeventyFiveOnce) {
    RainWorld w;
    const int before = w.Wallet();
    w.RainAndCollect(25);
    ASSERT_TRUE(w.result->IsShown());
    EXPECT_EQ(w.result->ApplyRewardText->text, "X3");
    EXPECT_EQ(w.result->DenyRewardText->text, "25");
    // Held apart from the wallet until paid, but counted by a save meanwhile.
    EXPECT_EQ(w.Wallet(), before);
    // The dollar amount a save would store at this moment, or 0 if the resource is not listed.
    auto held = [&] {
        for (const ResourceCount& c : w.player->SettledResourceCounts())
            if (c.resource == w.Dollar()) return c.count;
        return 0;
    };
    EXPECT_EQ(held(), before + 25);

    w.result->ApplyButton->Press();
    w.Frames(1);
    EXPECT_EQ(w.rain->CurrentState(), State::Paying);
    // The panel stays up while the money flies: further presses are the same choice.
    w.result->ApplyButton->Press();
    w.result->DenyButton->Press();
    w.Frames(1);
    // Two frames after the choice the settled count already holds the full 25 * 3 = 75, whatever
    // part of it is still in flight.
    EXPECT_EQ(held(), before + 75);  // a save mid-flight keeps the rest
    w.Seconds(4);
    EXPECT_EQ(w.Wallet(), before + 75);
    EXPECT_FALSE(w.result->IsShown());
    EXPECT_EQ(w.stops, 1);
    EXPECT_EQ(w.rain->CurrentState(), State::Waiting);
    // The collected amount is cleared once paid, so the next rain starts from zero.
    EXPECT_EQ(w.player->CashRainResourceCount(), 0);
    // Taking the multiplier asks for no interstitial, unlike the plain choice.
    EXPECT_TRUE(w.Interstitials().empty());
}

TEST(CashRain, NothingCollectedStillEnds) {
    for (bool multiply : {true, false}) {
        // A fresh world for each button, so the second pass does not inherit the first one's
        // wallet or state.
        RainWorld w;
        const int before = w.Wallet();
        w.RainAndCollect(0);
        EXPECT_EQ(w.result->DenyRewardText->text, "0") << multiply;
        EXPECT_EQ(w.result->ApplyRewardText->text, "X3") << multiply;
        (multiply ? w.result->ApplyButton : w.result->DenyButton)->Press();
        // With nothing to pay there is no flight to wait for, and two frames are enough to get
        // back to Waiting.
        w.Frames(2);
        EXPECT_FALSE(w.result->IsShown()) << multiply;
        EXPECT_EQ(w.stops, 1) << multiply;
        EXPECT_EQ(w.rain->CurrentState(), State::Waiting) << multiply;
        EXPECT_EQ(w.Wallet(), before) << multiply;
        if (!multiply) {
            // The plain choice asks for its interstitial even when the payout is zero.
            EXPECT_EQ(w.Interstitials(), (std::vector<std::string>{"interstitial rv_cashRain_lose_x3Profit"}));
        }
    }
}

TEST(CashRain, TakingItPlainPaysAfterTheInterstitial) {
    RainWorld w;
    const int before = w.Wallet();
    w.RainAndCollect(7);
    w.result->DenyButton->Press();
    w.result->ApplyButton->Press();  // the choice is made: no second payout
    w.Seconds(3);
    EXPECT_EQ(w.Interstitials(), (std::vector<std::string>{"interstitial rv_cashRain_lose_x3Profit"}));
    // The first press decides: 7 units are paid, not 7 * 3 = 21 and not both.
    EXPECT_EQ(w.Wallet(), before + 7);
    EXPECT_EQ(w.stops, 1);
}

TEST(CashRain, AResultPanelClosedWithoutAChoicePaysTheCollectionAndEnds) {
    RainWorld w;
    const int before = w.Wallet();
    w.RainAndCollect(4);
    // Closing the panel counts as taking the plain amount: 4 is paid, not 12, and the cycle still
    // ends, so the next cooldown can start.
    w.result->Hide();
    w.Seconds(3);
    EXPECT_EQ(w.Wallet(), before + 4);
    EXPECT_EQ(w.stops, 1);
    EXPECT_EQ(w.rain->CurrentState(), State::Waiting);
}

TEST(CashRain, DecliningTheOfferEndsItWithoutRainAndTheNextOneAsksForAnAd) {
    RainWorld w;
    w.Seconds(120.1f);
    w.offer->DenyButton->Press();
    EXPECT_EQ(w.Interstitials(), (std::vector<std::string>{"interstitial rv_cashRain_lose_it"}));
    EXPECT_EQ(w.stops, 1);
    EXPECT_FALSE(w.player->cashRainTriggerModule->gameObject().activeSelf());
    EXPECT_EQ(w.rain->CurrentState(), State::Waiting);
    // Declining starts the next cooldown at once: 119.8 seconds is still too early, and the 0.3
    // after it passes 120.
    w.Seconds(119.8f);
    EXPECT_EQ(w.rain->CurrentState(), State::Waiting);
    w.Seconds(0.3f);
    EXPECT_EQ(w.rain->CurrentState(), State::Offered);
    EXPECT_TRUE(w.rain->OfferIsPlayReward());
    w.offer->ApplyButton->Press();
    // From the second offer on, accepting goes through a rewarded advertisement, and the rain
    // starts when that reward is granted.
    EXPECT_EQ(w.Rewarded(), (std::vector<std::string>{"reward cash_rain"}));
    EXPECT_EQ(w.rain->CurrentState(), State::Raining);
}

TEST(CashRain, AnOfferDueWhileBlockedWaitsForTheGate) {
    RainWorld w;
    w.rain->rewardPerformer.AddCondition(*w.Screen("FarmUpgrade"));
    w.Seconds(121);
    // The cooldown is over but the gate is closed, so the offer is held in Due and neither shown
    // nor dropped.
    EXPECT_EQ(w.rain->CurrentState(), State::Due);
    w.rain->rewardPerformer.RemoveCondition(*w.Screen("FarmUpgrade"));
    // 1.9 and then 2.1 seconds after the release: the two checks sit on either side of the gate's
    // two-second delay.
    w.Seconds(1.9f);
    EXPECT_FALSE(w.offer->IsShown());
    w.Seconds(0.2f);
    EXPECT_TRUE(w.offer->IsShown());
}

TEST(CashRain, FallingMoneyComesBackToItsPlaceEveryRain) {
    RainWorld w;
    GameObject* groupGo = w.scene.CreateGameObject("Group");
    auto* group = groupGo->AddComponent<CashRainMoney>();
    auto* note = w.scene.CreateGameObject("Note", &groupGo->transform())->AddComponent<BonusResource>();
    w.scene.CreateGameObject("Look", &note->transform());
    note->transform().SetPosition({3, 0, 1});
    group->resources.push_back(note);
    // The note must be listed and in its place before this call, since the position it has here is
    // the one restored later.
    group->Init();
    groupGo->SetActive(false);
    // Detached and moved away while the group is off, so that switching the group on has something
    // to undo.
    note->transform().SetParent(nullptr, true);
    note->transform().SetPosition({9, 0, 9});
    group->SetActive(true);
    EXPECT_TRUE(groupGo->activeSelf());
    EXPECT_EQ(note->transform().position(), glm::vec3(3, 0, 1));
    // The note itself is back in place at once; the fall is played on its child, whose local
    // height starts above 1 and drops to 0.
    EXPECT_GT(note->transform().GetChild(0)->localPosition().y, 1.0f);  // it starts up in the air
    w.Seconds(3);
    EXPECT_NEAR(note->transform().GetChild(0)->localPosition().y, 0.0f, 1e-4f);
    group->SetActive(false);
    EXPECT_FALSE(groupGo->activeSelf());
}

}  // namespace
