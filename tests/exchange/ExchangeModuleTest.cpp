// The counter: crypto taken unit by unit at the upgraded speed, the award paid as dollar flights.
#include <gtest/gtest.h>
#include <algorithm>
#include "ExchangeWorld.h"

using namespace exchange_test;

namespace {

// Compares whole lines, so the double spaces of the payout text have to match too.
bool Logged(const Log::Capture& capture, const std::string& text) {
    const auto& lines = capture.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogEntry& e) { return e.text == text; });
}

TEST(Exchange, ThreeBitcoinAndTwoDogecoinAtSpeedTwo) {
    ExchangeWorld w;
    w.Give(w.Bitcoin(), 3);
    w.Give(w.Dogecoin(), 2);
    w.Buy();
    ASSERT_TRUE(w.exchanger->IsActive());
    Log::Capture capture;
    w.Enter();
    // Half a second per unit, Bitcoin first; sampled between the takes.
    struct Sample {
        float at;
        int bitcoin;
        int doge;
    };
    // The first unit goes at once on entering, before 0.25 s, and the others follow at about 0.5,
    // 1.0, 1.5 and 2.0 s. Each sample lies a quarter of a second away from the nearest take, so
    // frame rounding cannot change a count.
    const Sample samples[] = {{0.25f, 2, 2}, {0.75f, 1, 2}, {1.25f, 0, 2}, {1.75f, 0, 1}, {2.25f, 0, 0}};
    float now = 0.0f;
    for (const Sample& s : samples) {
        // Seconds takes a duration, so the time already run is subtracted from the sample's
        // moment.
        w.Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(w.player->GetCount(w.Bitcoin()), s.bitcoin) << "at " << s.at;
        EXPECT_EQ(w.player->GetCount(w.Dogecoin()), s.doge) << "at " << s.at;
        EXPECT_TRUE(w.exchanger->IsTakeSoundPlaying()) << "at " << s.at;
    }
    // 3 x 10 + 2 x 5 = 40. The last unit has been taken, but payment waits until its half second
    // is over, so nothing has been paid yet.
    EXPECT_EQ(w.exchanger->Award(), 40);
    EXPECT_EQ(w.exchanger->LastPayment(), 0);
    w.Seconds(0.5f);
    EXPECT_EQ(w.exchanger->LastPayment(), 40);
    EXPECT_EQ(w.payoutSounds, 1);
    EXPECT_FALSE(w.exchanger->IsTakeSoundPlaying());
    // The line reads total = rest + dollars per bundle x bundles.
    EXPECT_TRUE(Logged(capture, "40  =  10  +  1  *  30"));
    // Dollars count only once their flights have landed, so the wallet is checked after time for
    // them to arrive.
    w.Seconds(2.0f);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 40);
    EXPECT_TRUE(w.exchanger->Resources.empty());
    // Settled but still inside: leaving now pays nothing more.
    EXPECT_TRUE(w.exchanger->IsExchange());
    w.Leave();
    w.Seconds(1.0f);
    EXPECT_EQ(w.payoutSounds, 1);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 40);
}

TEST(Exchange, WalkingAwayPaysWhatWasTakenAndLeavesTheRest) {
    ExchangeWorld w;
    w.Give(w.Bitcoin(), 3);
    w.Give(w.Dogecoin(), 2);
    w.Buy();
    w.Enter();
    // Two takes have happened by now, at the start and after half a second, so the award stands at
    // 20.
    w.Seconds(0.75f);
    ASSERT_EQ(w.player->GetCount(w.Bitcoin()), 1);
    w.Leave();
    // Leaving settles at once: the payment is there before any more time runs. Only the dollars
    // still need their flight.
    EXPECT_EQ(w.exchanger->LastPayment(), 20);
    EXPECT_FALSE(w.exchanger->IsExchanging());
    EXPECT_FALSE(w.exchanger->IsTakeSoundPlaying());
    w.Seconds(2.0f);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 20);
    EXPECT_EQ(w.player->GetCount(w.Bitcoin()), 1);
    EXPECT_EQ(w.player->GetCount(w.Dogecoin()), 2);
}

TEST(Exchange, NothingToExchangePaysNothing) {
    ExchangeWorld w;
    w.Buy();
    w.Enter();
    // With nothing to take, the exchange ends by itself without a payment and without either
    // sound.
    w.Seconds(1.0f);
    EXPECT_FALSE(w.exchanger->IsExchanging());
    EXPECT_EQ(w.payoutSounds, 0);
    EXPECT_EQ(w.intakeSounds, 0);
    w.Leave();
    EXPECT_EQ(w.exchanger->LastPayment(), 0);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 0);
}

TEST(Exchange, AnUnboughtBankIgnoresThePlayer) {
    ExchangeWorld w;
    w.Give(w.Bitcoin(), 2);
    w.Enter();
    w.Seconds(1.0f);
    EXPECT_EQ(w.player->GetCount(w.Bitcoin()), 2);
    EXPECT_FALSE(w.exchanger->IsExchanging());
}

TEST(Exchange, ASecondPlayerColliderDoesNotRestartAndLoseTheAward) {
    ExchangeWorld w;
    w.Give(w.Bitcoin(), 3);
    w.Buy();
    w.Enter();
    w.Seconds(0.75f);
    // A new start here would forget the two coins already taken and pay only 10 for the last one.
    // Ignored, the second entry lets the third coin go at 1.0 s and the full 30 be paid by 1.75 s.
    w.Enter();
    w.Seconds(1.0f);
    EXPECT_EQ(w.exchanger->LastPayment(), 30);
}

TEST(ExchangePayout, SplitsIntoAtMostMaxBundlesPlusOne) {
    struct Case {
        int count, max, bundles, per, rest;
    };
    // There are as many bundles as dollars, up to the maximum; each holds the whole part of the
    // division and the rest goes separately. 1000 over 30 gives 33 each and 10 left. Zero and
    // negative counts give nothing, and a maximum of 0 works as 1.
    const Case cases[] = {
        {40, 30, 30, 1, 10}, {7, 30, 7, 1, 0},  {1000, 30, 30, 33, 10},
        {0, 30, 0, 0, 0},    {-5, 30, 0, 0, 0}, {5, 0, 1, 5, 0},
    };
    for (const Case& c : cases) {
        const ExchangePayout p = ExchangePayout::Make(c.count, c.max);
        EXPECT_EQ(p.bundles, c.bundles) << c.count;
        EXPECT_EQ(p.per, c.per) << c.count;
        EXPECT_EQ(p.rest, c.rest) << c.count;
        // No dollar may be lost or added by the rounding.
        EXPECT_EQ(p.rest + p.bundles * p.per, std::max(0, c.count));
    }
}

TEST(ExchangePayout, OneBundlePerPhysicsStepAndEveryDollarLands) {
    struct Case {
        int award;
        const char* line;
        int atOnce;
        int bundles;
    };
    // The rest leaves at once as one flight, so atOnce is 1 when there is a rest and 0 when the
    // award divides evenly, as with 7.
    const Case cases[] = {
        {40, "40  =  10  +  1  *  30", 1, 30},
        {7, "7  =  0  +  1  *  7", 0, 7},
        {1000, "1000  =  10  +  33  *  30", 1, 30},
    };
    for (const Case& c : cases) {
        ExchangeWorld w;
        w.Buy();
        Log::Capture capture;
        w.exchanger->GiveMoney(c.award);
        EXPECT_TRUE(Logged(capture, c.line)) << c.award;
        EXPECT_EQ(static_cast<int>(w.exchanger->Resources.size()), c.atOnce) << c.award;
        // Flights last longer than ten steps, so every started flight is still listed.
        for (int step = 1; step <= 10; ++step) {
            w.Steps(1);
            // For 40 the list grows from 1 to 11 over the ten steps; for 7 it reaches 7 at the
            // seventh step and stays there.
            EXPECT_EQ(static_cast<int>(w.exchanger->Resources.size()), c.atOnce + std::min(step, c.bundles))
                << c.award << " step " << step;
        }
        // Long enough for the bundles that have not started yet and for the last flight to land.
        w.Seconds(3.0f);
        EXPECT_TRUE(w.exchanger->Resources.empty()) << c.award;
        EXPECT_EQ(w.player->GetCount(w.Dollar()), c.award);
    }
}

TEST(ExchangeSpeed, GrowsByItsStepAndDescribesItself) {
    ExchangeWorld w(1.0f);
    w.exchanger->FreeUpgrade();
    w.exchanger->FreeUpgrade();
    EXPECT_EQ(w.exchanger->CurrentLevel(), 2);
    // The 20% step compounds: 1.0 x 1.2 x 1.2 = 1.44, not 1.4. The description shows the same
    // value as 144%.
    EXPECT_NEAR(w.exchanger->Speed(), 1.44f, 1e-5f);
    const auto lines = w.exchanger->GetUpgradeDescription();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].prefix, "交换:");
    EXPECT_EQ(lines[0].currentStat, "144%");
    EXPECT_EQ(lines[0].statStep, "(+20%)");
    EXPECT_EQ(w.exchanger->ButtonType(), UpgradeButtonType::ExchangeSpeed);
}

TEST(ExchangeRates, EachRateGrowsByItsOwnStep) {
    ExchangeWorld w;
    struct Row {
        int level;
        int bitcoin, ethereum, doge;
    };
    // Rates grow by a fixed amount, unlike the speed: Bitcoin by 2, Ethereum by 5, Dogecoin by 1
    // per level. At level 3 that gives 16, 40 and 8.
    const Row rows[] = {{0, 10, 25, 5}, {1, 12, 30, 6}, {3, 16, 40, 8}};
    int level = 0;
    for (const Row& r : rows) {
        // The level carries over between rows, so only the missing upgrades are bought.
        while (level < r.level) {
            w.rate->FreeUpgrade();
            ++level;
        }
        EXPECT_EQ(w.rate->GetcurrentExchangeRate(w.Bitcoin()), r.bitcoin) << r.level;
        EXPECT_EQ(w.rate->GetcurrentExchangeRate(w.Ethereum()), r.ethereum) << r.level;
        EXPECT_EQ(w.rate->GetcurrentExchangeRate(w.Dogecoin()), r.doge) << r.level;
    }
    // Dollars have no entry; the bank and its room read the same rates.
    EXPECT_EQ(w.rate->GetcurrentExchangeRate(w.Dollar()), 0);
    EXPECT_EQ(w.bank->GetExchangeRate(w.Ethereum()), 40);
    w.room->banks = {w.bank};
    EXPECT_EQ(w.room->GetResourceExchangeRate(w.Bitcoin()), 16);

    const auto lines = w.rate->GetUpgradeDescription();
    ASSERT_EQ(lines.size(), 3u);
    const UpgradeDescription expected[] = {{"EXCHANGE:", "16", "(+2)"},
                                           {"ETHEREUM:", "40", "(+5)"},
                                           {"DOGECOIN:", "8", "(+1)"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].prefix, expected[i].prefix);
        EXPECT_EQ(lines[i].currentStat, expected[i].currentStat);
        EXPECT_EQ(lines[i].statStep, expected[i].statStep);
    }
}

TEST(ExchangeRates, UpgradedRatesApplyToTheNextExchange) {
    ExchangeWorld w;
    w.rate->FreeUpgrade();
    w.Give(w.Bitcoin(), 2);
    w.Buy();
    w.Enter();
    w.Seconds(2.0f);
    // Two coins at the level 1 rate of 12.
    EXPECT_EQ(w.exchanger->LastPayment(), 24);
}

TEST(ExchangeRecords, LevelsSurviveASaveRecord) {
    ExchangeWorld w;
    w.exchanger->FreeUpgrade();
    w.rate->FreeUpgrade();
    // The rate is raised twice and the speed once, so records loaded into the wrong place would
    // not pass unnoticed.
    w.rate->FreeUpgrade();
    auto speedRecord = w.exchanger->GetData();
    auto rateRecord = w.rate->GetData();
    ASSERT_TRUE(std::dynamic_pointer_cast<ExchangerData>(speedRecord));
    ASSERT_TRUE(std::dynamic_pointer_cast<ExchangeRateData>(rateRecord));

    // A fresh bank with no upgrades of its own, so the levels checked below can come only from the
    // records.
    Bank* again = MakeBank(w.scene, "Again");
    again->exchangeModule->SetData(speedRecord);
    again->exchangeModule->ExchangeRate()->SetData(rateRecord);
    EXPECT_EQ(again->exchangeModule->CurrentLevel(), 1);
    // The values are worked out again from the restored levels: 2 x 1.2 = 2.4 for the speed and 10
    // + 2 x 2 = 14 for Bitcoin.
    EXPECT_NEAR(again->exchangeModule->Speed(), 2.4f, 1e-5f);
    EXPECT_EQ(again->GetExchangeRate(w.Bitcoin()), 14);
}

}  // namespace
