// What a save keeps while money is on its way: an exchange not yet paid, notes still flying.
#include <gtest/gtest.h>
#include "ExchangeWorld.h"
#include "player/PlayerData.h"
#include "platform/ui/Button.h"
#include "screens/MoneyRewardPanel.h"
#include "screens/Reward.h"
#include "AdsAtOnce.h"

using namespace exchange_test;

namespace {

// The amount of a kind in the player's save record, as the save file would get it.
int Saved(PlayerWorld& w, Resource* kind) {
    auto record = std::dynamic_pointer_cast<PlayerData>(w.player->GetData());
    if (!record) return -1;
    const int number = w.table->GetNumber(kind);
    for (const ResourceData& d : record->resourceCounts)
        if (d.numberResource == number) return d.countResource;
    return 0;
}

// Ten dollars and twelve Bitcoin at a rate of 10: worth 130 dollars at the counter.
struct Counter : ExchangeWorld {
    // Six units a second: half a second takes three coins, the intake lasts two seconds.
    Counter() : ExchangeWorld(6.0f) {
        Give(Dollar(), 10);
        Give(Bitcoin(), 12);
        Buy();
    }
    int Live() { return player->GetCount(Dollar()) + 10 * player->GetCount(Bitcoin()); }
    int SavedValue() { return Saved(*this, Dollar()) + 10 * Saved(*this, Bitcoin()); }
};

TEST(ValueInFlight, ASaveAtEveryStepOfAnExchangeKeepsAllThatWasEarned) {
    Counter w;
    ASSERT_EQ(w.Live(), 130);
    w.Enter();
    int stepsShort = 0;
    for (int step = 0; step < 250; ++step) {
        w.Steps(1);
        ASSERT_EQ(w.SavedValue(), 130) << "step " << step;
        if (w.Live() < 130) ++stepsShort;
    }
    // Through the intake and the payout the wallet itself is short: the save is what keeps it.
    EXPECT_GT(stepsShort, 100);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 130);
    EXPECT_EQ(w.exchanger->UnitsInFlight(), 0);
    EXPECT_EQ(Saved(w, w.Dollar()), 130);
}

TEST(ValueInFlight, ClosingHalfASecondIntoTheIntakeOrThePayoutLosesNothing) {
    struct Case {
        const char* when;
        float seconds;  // after the player stands at the counter
        int liveDollars, savedDollars, savedBitcoin;
    };
    const Case cases[] = {
        // Three coins taken, their 30 dollars not paid yet.
        {"intake", 0.5f, 10, 40, 9},
        // All twelve taken at 2 s; half a second later most of the 120 is still in the air.
        {"payout", 2.5f, 28, 130, 0},
    };
    for (const Case& c : cases) {
        std::shared_ptr<SaveRecord> record;
        {
            Counter w;
            w.Enter();
            w.Seconds(c.seconds);
            EXPECT_EQ(w.player->GetCount(w.Dollar()), c.liveDollars) << c.when;
            EXPECT_EQ(Saved(w, w.Dollar()), c.savedDollars) << c.when;
            EXPECT_EQ(Saved(w, w.Bitcoin()), c.savedBitcoin) << c.when;
            record = w.player->GetData();
        }
        // The next start, from that record alone.
        PlayerWorld next(false);
        next.player->SetData(record);
        next.stack()->SetData(nullptr);
        next.move()->SetData(nullptr);
        next.Seconds(1.0f);
        EXPECT_EQ(next.player->GetCount(next.Dollar()), c.savedDollars) << c.when;
        EXPECT_EQ(next.player->GetCount(next.Bitcoin()), c.savedBitcoin) << c.when;
        EXPECT_EQ(next.player->GetCount(next.Dollar()) + 10 * next.player->GetCount(next.Bitcoin()), 130) << c.when;
    }
}

TEST(ValueInFlight, AnItemSpentWhileStillLandingIsNeitherLostNorCountedTwice) {
    PlayerWorld w;
    w.player->AddResource(w.Dollar(), StackType::Main, nullptr);
    w.Seconds(1.0f);
    ASSERT_EQ(w.player->GetCount(w.Dollar()), 1);
    // A second note on its way, taken straight off again by a payment.
    w.player->AddResource(w.Dollar(), StackType::Main, nullptr);
    ASSERT_EQ(w.player->GetCount(w.Dollar()), 1);
    EXPECT_EQ(Saved(w, w.Dollar()), 2);
    w.player->SpendMoney(w.Dollar(), &w.player->transform(), glm::vec3(0), nullptr, 1, true);
    EXPECT_EQ(Saved(w, w.Dollar()), 1);
    w.Seconds(1.0f);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 1);
    EXPECT_EQ(Saved(w, w.Dollar()), 1);
    EXPECT_EQ(w.stack()->Columns.front()->ItemsCount() + w.stack()->Columns.back()->ItemsCount(), 1)
        << "the stack shows what the wallet holds";
}

TEST(ValueInFlight, AMoneyRewardIsKeptWholeByASaveAtAnyStepOfItsPayout) {
    PlayerWorld w;
    AnswerAdsAtOnce();
    w.driver.AddFrameHook([](float, float udt) { Umbrella::Ads().Update(udt); });
    GameObject* go = w.scene.CreateGameObject("MoneyReward");
    auto* panel = go->AddComponent<MoneyRewardPanel>();
    panel->_reward = go->AddComponent<Reward>();
    auto* accept = w.scene.CreateGameObject("Accept", &go->transform())->AddComponent<Button>();
    panel->ApplyButton = accept;
    panel->RewardResource = w.Dollar();
    panel->Show(w.player, nullptr, nullptr, 120, nullptr, true, "");
    accept->Press();
    for (int step = 0; step < 120; ++step) {
        ASSERT_EQ(Saved(w, w.Dollar()), 120) << "step " << step;
        w.driver.Step(Time::kFixedDeltaTime);
    }
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 120);
    EXPECT_EQ(Saved(w, w.Dollar()), 120);
}

}  // namespace
