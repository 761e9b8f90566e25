/*
 * Plays out building purchases on a simulated clock and checks when units leave the wallet, when
 * the level rises and what remains if the player leaves early. A test makes a building, fills the
 * buyer's wallet, starts paying through TakeMoney or a pad trigger, then advances frames. The
 * wallet, the remaining price and the recorded spend times are compared afterwards. Expected times
 * are offsets from the start of a payment, and loops that wait for a purchase have a frame limit.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include "platform/Log.h"
#include "screens/SoundPlayer.h"
#include "world/BuildingTestKit.h"

namespace {
using namespace world_test;

struct BuildingFixture : ::testing::Test {
    // Has to precede player, whose initializer puts objects into world.scene.
    World world;
    Resource dollars{"Dollar", "dollar"};
    PlayerRig player = MakePlayer(world.scene);

    // Returns a level 0 building that is ready to be paid for. Tests that need to subscribe before
    // any data arrives call MakeBuilding themselves, because Initialize has already run here.
    TestBuilding* Make(int price) {
        TestBuilding* b = MakeBuilding(world.scene, "Farm", 0, price, &dollars);
        b->Initialize();
        return b;
    }
};

struct ScheduleCase {
    int price;
    float minTime, maxTime;
    // Offsets from the start (s) at which units leave the wallet, and when the level rises.
    std::vector<float> unitTimes;
    // One payment interval after the last unit: ten units end at 0.36 s and buy at 0.4 s.
    float boughtAt;
};

// Gives perGroup equal times for each group, with groups one step apart. Repeat(3, 2, 0.02, 0.02)
// yields 0.02, 0.02, 0.04, 0.04, 0.06, 0.06.
std::vector<float> Repeat(int groups, int perGroup, float step, float first = 0.0f) {
    std::vector<float> out;
    for (int g = 0; g < groups; ++g)
        for (int k = 0; k < perGroup; ++k) out.push_back(first + step * static_cast<float>(g));
    return out;
}

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class PaymentSchedule : public BuildingFixture, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(PaymentSchedule, PaysUnitsOnThePhysicsStepScheduleThenBuys) {
    const ScheduleCase& c = GetParam();
    TestBuilding* farm = Make(c.price);
    player.buyer->wallet[&dollars] = c.price;
    player.buyer->minTime = c.minTime;
    player.buyer->maxTime = c.maxTime;
    world.Frames(1);

    const float start = Time::time();
    farm->TakeMoney(player.buyer);
    // -1 means not bought yet. If the frame limit runs out it stays negative and the time check
    // below fails instead of the test hanging.
    float boughtAt = -1;
    for (int f = 0; f < 200 && boughtAt < 0; ++f) {
        world.Frames(1);
        if (farm->CurrentLevel() == 1) boughtAt = Time::time() - start;
    }
    // Must stop the test on a mismatch, since the loop below indexes spendTimes by the expected
    // count.
    ASSERT_EQ(player.buyer->spendTimes.size(), c.unitTimes.size());
    for (std::size_t i = 0; i < c.unitTimes.size(); ++i)
        EXPECT_NEAR(player.buyer->spendTimes[i] - start, c.unitTimes[i], 1e-3) << "unit " << i;
    EXPECT_NEAR(boughtAt, c.boughtAt, 1e-3);
    EXPECT_EQ(player.buyer->wallet[&dollars], 0);
    EXPECT_TRUE(farm->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Payments, PaymentSchedule,
                         ::testing::Values(
                             // 10 units in 0.4 s: one unit every 0.04 s (two physics steps).
                             ScheduleCase{10, 0.1f, 1.0f, Repeat(10, 1, 0.04f), 0.4f},
                             // 100 units in 1 s: fifty steps of two units, one physics step apart.
                             ScheduleCase{100, 0.1f, 1.0f, Repeat(50, 2, 0.02f), 1.0f},
                             // 7 units: the odd unit first, then three steps of two.
                             ScheduleCase{7, 0.05f, 0.3f,
                                          [] {
                                              // The total is 0.05 + 0.25 * 7 / 30 = 0.108 s, or
                                              // 0.0155 s a unit, so a 0.02 s step has to carry two
                                              // units. As 7 = 1 + 3 * 2, one unit goes at offset 0
                                              // and the pairs at 0.02, 0.04 and 0.06.
                                              std::vector<float> v{0.0f};
                                              for (float t : Repeat(3, 2, 0.02f, 0.02f)) v.push_back(t);
                                              return v;
                                          }(),
                                          0.08f}));

// Every price from 1 to 60 with the default timings (0.1 s to 1 s) on 0.02 s physics steps.
class PaymentDuration : public BuildingFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PaymentDuration, FinishesWithinItsTimeAtAnEvenPace) {
    const int n = GetParam();
    // Time grows linearly up to 30 units and then stays at the maximum: 15 units take 0.1 + 0.45 =
    // 0.55 s, while 31 and 60 both have 1 s.
    const float total = n <= 30 ? 0.1f + 0.9f * static_cast<float>(n) / 30.0f : 1.0f;
    const float delay = total / static_cast<float>(n);
    TestBuilding* farm = Make(n);
    player.buyer->wallet[&dollars] = n;
    world.Frames(1);

    const float start = Time::time();
    farm->TakeMoney(player.buyer);
    float boughtAt = -1;
    for (int f = 0; f < 200 && boughtAt < 0; ++f) {
        world.Frames(1);
        if (farm->CurrentLevel() == 1) boughtAt = Time::time() - start;
    }
    // Each recorded time stands for one unit, so the count must equal the price even when several
    // units share a step.
    ASSERT_EQ(static_cast<int>(player.buyer->spendTimes.size()), n);
    EXPECT_EQ(player.buyer->wallet[&dollars], 0);
    // Bought on the first physics step at or after its time, never a step later ...
    EXPECT_GT(boughtAt, 0.0f);
    // For ten units the total is 0.4 s: a purchase at 0.40 passes, and one at 0.42 misses the
    // 0.4199 limit.
    EXPECT_LT(boughtAt, total + kFrame - 1e-4f);
    // ... and, while each unit has a step or more, not sooner either.
    if (delay >= kFrame) {
        // Does not hold for shorter delays, because whole units per step round the pace up. The
        // seven-unit schedule above buys at 0.08 s against a total of 0.108 s.
        EXPECT_GE(boughtAt, total - 1e-4f);
    }
    // Evenly: one step never pays more than a step's worth of units.
    const int perStep = std::max(1, static_cast<int>(std::ceil(kFrame / delay - 1e-4f)));
    std::map<int, int> byStep;
    // Rounds to the nearest step, so an offset stored as 0.0399 counts as step 2 and not step 1.
    for (float at : player.buyer->spendTimes) ++byStep[static_cast<int>(std::lround((at - start) / kFrame))];
    // At 60 units the delay is 0.0167 s and the ratio 1.2 rounds up to a limit of two. The 1e-4
    // taken off above keeps a ratio of one, as at 50 units, from rounding up to two through float
    // error.
    for (const auto& [step, units] : byStep) EXPECT_LE(units, perStep) << "step " << step;
}

// The end of Range is exclusive, so 61 makes 60 the last price.
INSTANTIATE_TEST_SUITE_P(OneToSixty, PaymentDuration, ::testing::Range(1, 61),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test name suffixes must be unique and alphanumeric; price 7 becomes
                             // "7Units".
                             return std::to_string(info.param) + "Units";
                         });

TEST_F(BuildingFixture, ThePriceLabelFollowsThePayment) {
    TestBuilding* farm = Make(10);
    ASSERT_NE(farm->visualModule.tbPrice.Get(), nullptr);
    EXPECT_EQ(farm->visualModule.tbPrice->text, "10");
    player.buyer->wallet[&dollars] = 10;
    farm->TakeMoney(player.buyer);
    // Half of the 0.4 s that ten units take, so the label must be strictly between 0 and 10.
    world.Seconds(0.2f);
    const int shown = std::stoi(farm->visualModule.tbPrice->text);
    EXPECT_EQ(shown, farm->CurrentPrice());
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 10);
}

TEST_F(BuildingFixture, LeavingMidPaymentKeepsWhatWasPaidAndRefundsNothing) {
    TestBuilding* farm = Make(10);
    player.buyer->wallet[&dollars] = 10;
    farm->TakeMoney(player.buyer);
    world.Seconds(0.2f);
    farm->StopTakeMoney();
    // The exact split is left open; what matters is that neither number moves during the next
    // second.
    const int left = farm->CurrentPrice();
    const int wallet = player.buyer->wallet[&dollars];
    world.Seconds(1.0f);
    EXPECT_EQ(farm->CurrentPrice(), left);
    EXPECT_EQ(player.buyer->wallet[&dollars], wallet);
    // Holds because the price and the wallet both started at 10.
    EXPECT_EQ(left, wallet);  // what left the wallet came off the price
    EXPECT_EQ(farm->CurrentLevel(), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<ObjectData>(farm->GetData())->price, left)
        << "the lowered price is what gets saved";

    // Coming back pays the rest and buys.
    farm->TakeMoney(player.buyer);
    world.Seconds(1.0f);
    EXPECT_EQ(farm->CurrentLevel(), 1);
}

TEST_F(BuildingFixture, NotEnoughMoneyPaysWhatThereIsAndStaysUnbought) {
    TestBuilding* farm = Make(10);
    player.buyer->wallet[&dollars] = 4;
    farm->TakeMoney(player.buyer);
    world.Seconds(1.0f);
    // All 4 units are taken before the payment gives up: 10 - 4 = 6 stays owed.
    EXPECT_EQ(farm->CurrentPrice(), 6);
    EXPECT_EQ(player.buyer->wallet[&dollars], 0);
    EXPECT_EQ(farm->CurrentLevel(), 0);
    // The handler runs once for the whole attempt, not once per frame or per unpaid unit.
    EXPECT_EQ(farm->notEnoughMoney, 1);
}

TEST_F(BuildingFixture, APriceOfZeroLeftFromAnEarlierVisitBuysRightAfterTheDelay) {
    TestBuilding* farm = Make(3);
    player.buyer->wallet[&dollars] = 3;
    farm->TakeMoney(player.buyer);
    // Leave just as the last unit is paid: the price is 0 but the routine has not bought yet.
    for (int f = 0; f < 100 && farm->CurrentPrice() > 0; ++f) world.Frames(1);
    // Three units take 0.19 s, about 0.063 s each, so several steps separate the last unit from
    // the purchase. Both checks confirm that the loop stopped inside that gap.
    ASSERT_EQ(farm->CurrentPrice(), 0);
    ASSERT_EQ(farm->CurrentLevel(), 0);
    farm->StopTakeMoney();
    // No frame runs after StopTakeMoney, so the purchase has to happen inside that call.
    EXPECT_EQ(farm->CurrentLevel(), 1) << "leaving with the price paid buys";
}

TEST_F(BuildingFixture, StandingOnThePadWithNothingLeftToPayBuysAfterEnterDelay) {
    TestBuilding* farm = Make(0);
    world.Frames(1);
    const float start = Time::time();
    // Calls the trigger directly, without physics. The pad's own wait comes first, and only then
    // does the building react.
    farm->buyTrigger->OnTriggerEnter(*player.collider);
    float boughtAt = -1;
    for (int f = 0; f < 60 && boughtAt < 0; ++f) {
        world.Frames(1);
        if (farm->CurrentLevel() == 1) boughtAt = Time::time() - start;
    }
    // The 0.4 s is the pad's standing delay; a price of 0 adds no payment time. One frame of slack
    // covers the step on which the wait ends.
    EXPECT_NEAR(boughtAt, 0.4f, kFrame + 1e-4);
    EXPECT_TRUE(player.buyer->spendTimes.empty());
}

TEST_F(BuildingFixture, LeavingThePadWhileItWaitsStartsNoPayment) {
    TestBuilding* farm = Make(5);
    player.buyer->wallet[&dollars] = 5;
    farm->buyTrigger->OnTriggerEnter(*player.collider);
    // Half of the pad's 0.4 s wait, so the player leaves before the entry is reported.
    world.Seconds(0.2f);
    farm->buyTrigger->OnTriggerExit(*player.collider);
    world.Seconds(1.0f);
    EXPECT_TRUE(player.buyer->spendTimes.empty());
    EXPECT_EQ(farm->CurrentPrice(), 5);
}

TEST_F(BuildingFixture, LeavingTheUpgradePadBeforeTheRingFillsEmptiesItAndOpensNoScreen) {
    TestBuilding* farm = Make(5);
    farm->upgradeTrigger->OnTriggerEnter(*player.collider);
    // Past the 0.4 s wait, so the ring has started but is not yet complete.
    world.Seconds(0.5f);
    EXPECT_EQ(player.buyer->progressStarts, 1);
    farm->upgradeTrigger->OnTriggerExit(*player.collider);
    EXPECT_EQ(player.buyer->progressEmpties, 1);
    // A fill that completes after the player has left must not open the screen.
    player.buyer->CompleteFill();
    EXPECT_EQ(farm->screensShown, 0);

    // Staying until the ring is full opens the screen.
    farm->upgradeTrigger->OnTriggerEnter(*player.collider);
    world.Seconds(0.5f);
    player.buyer->CompleteFill();
    EXPECT_EQ(farm->screensShown, 1);
}

TEST_F(BuildingFixture, OpeningTwiceLogsOnceAndRaisesTheArrowOnce) {
    TestBuilding* farm = Make(5);
    farm->isActivatePlayerArrow = true;
    int arrows = 0;
    farm->OnOpenArrowBuilding.Subscribe([&](Building* b) {
        EXPECT_EQ(b, farm);
        ++arrows;
    });
    // An initialized but unopened building keeps this object off, so the later check shows that
    // Open switched it on.
    EXPECT_FALSE(farm->openBuilding->activeSelf());
    // Capturing starts after the building is made, so the counted lines come from the two Open
    // calls.
    Log::Capture log;
    farm->Open();
    farm->Open();
    EXPECT_TRUE(farm->openBuilding->activeSelf());
    EXPECT_EQ(arrows, 1);
    int lines = 0;
    for (const auto& t : log.texts()) lines += t == "openBuilding.SetActive(true)" ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(BuildingFixture, LoadingABoughtLevelMarksItActiveAndRaisesOnBuyOnce) {
    // Skips Make so that OnBuy has a subscriber before SetData delivers the record.
    TestBuilding* farm = MakeBuilding(world.scene, "Farm", 0, 10, &dollars);
    int buys = 0;
    farm->OnBuy.Subscribe([&] { ++buys; });
    // Level 2 with 37 still to pay. The event fires once for the load, not once per level, and the
    // saved 37 replaces the starting price of 10.
    farm->SetData(std::make_shared<BuildingData>(2, 37));
    EXPECT_TRUE(farm->IsActive());
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(farm->CurrentPrice(), 37);
    EXPECT_EQ(farm->visualModule.tbPrice->text, "37");
}

TEST_F(BuildingFixture, AMaxedBuildingTakesNoMoney) {
    TestBuilding* farm = Make(2);
    // Level 0 now equals the maximum. The price of 2 and the wallet of 5 would otherwise allow a
    // payment.
    farm->MaxLevel = 0;
    player.buyer->wallet[&dollars] = 5;
    farm->TakeMoney(player.buyer);
    world.Seconds(1.0f);
    EXPECT_TRUE(player.buyer->spendTimes.empty());
    EXPECT_FALSE(farm->IsPaying());
}

}  // namespace

namespace {
using namespace world_test;

TEST(BuildingPaymentPace, TheScheduleFollowsPhysicsStepsAtThirtyFramesPerSecond) {
    World world;
    Resource dollars{"Dollar", "dollar"};
    PlayerRig player = MakePlayer(world.scene);
    TestBuilding* farm = MakeBuilding(world.scene, "Farm", 0, 10, &dollars);
    farm->Initialize();
    player.buyer->wallet[&dollars] = 10;
    // A frame of 0.033 s is longer than a 0.02 s physics step, so some frames run two steps and
    // the payment must follow the steps, not the frames.
    world.driver.Run(1, 1.0f / 30.0f);
    const float start = Time::time();
    farm->TakeMoney(player.buyer);
    float boughtAt = -1;
    for (int f = 0; f < 60 && boughtAt < 0; ++f) {
        world.driver.Run(1, 1.0f / 30.0f);
        if (farm->CurrentLevel() == 1) boughtAt = Time::time() - start;
    }
    // 0.4 s of physics steps, seen at the end of the frame that ran the last one.
    EXPECT_GE(boughtAt, 0.4f - 1e-4f);
    // The level is read only between frames, so the purchase may be seen up to one whole frame
    // late.
    EXPECT_LE(boughtAt, 0.4f + 1.0f / 30.0f + 1e-4f);
    EXPECT_EQ(player.buyer->spendTimes.size(), 10u);
}

}  // namespace

namespace {
// Counts what a building asks of its spending sound.
class CountingSound : public SoundPlayer {
public:
    int plays = 0;
    // Replaces playback with a count, so each request made by the building can be checked.
    void PlaySound() override { ++plays; }
};
}  // namespace

TEST_F(BuildingFixture, TheSpendingSoundRepeatsWhilePayingAndStopsWithThePayment) {
    // 100 units take a full second, so the payment is still running when the sound is checked at
    // 0.6 s.
    TestBuilding* farm = Make(100);
    auto* sound = world.scene.CreateGameObject("Spend")->AddComponent<CountingSound>();
    farm->SpendingMoneySound = sound;
    // Used as the seconds between plays, not as plays per second.
    farm->BuiyngSoundFrequency = 0.25f;
    player.buyer->wallet[&dollars] = 100;
    farm->TakeMoney(player.buyer);
    world.Seconds(0.6f);  // at 0, 0.25 and 0.5
    EXPECT_EQ(sound->plays, 3);
    EXPECT_TRUE(farm->IsBuyingSoundPlaying());
    farm->StopTakeMoney();
    EXPECT_FALSE(farm->IsBuyingSoundPlaying());
    world.Seconds(1.0f);
    EXPECT_EQ(sound->plays, 3) << "leaving the pad silences it";

    farm->TakeMoney(player.buyer);
    // Longer than the 1 s maximum of any payment with these timings, so the remaining units are
    // certain to be paid.
    world.Seconds(1.5f);
    EXPECT_EQ(farm->CurrentLevel(), 1);
    EXPECT_FALSE(farm->IsBuyingSoundPlaying()) << "a finished payment stops its sound";
    // The number of plays in the second visit is left open; it only has to stop growing after the
    // purchase.
    const int afterBuying = sound->plays;
    world.Seconds(1.0f);
    EXPECT_EQ(sound->plays, afterBuying);
}
