// Prices and per-level values along a chain of level objects.
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>
#include "platform/Log.h"
#include "platform/Scene.h"
#include "upgrades/BuildingStorageUpgradeStage.h"
#include "upgrades/ExchangeRateUpgradeStage.h"
#include "upgrades/ExchangerUpgradeStage.h"
#include "upgrades/PlayerMoveUpgradeStage.h"
#include "upgrades/PriceSection.h"
#include "upgrades/ResourceGeneratorUpgradeStage.h"
#include "upgrades/SlaveUpgradeStage.h"
#include "upgrades/StackUpgradeStages.h"
#include "upgrades/UpgradeStage.h"

namespace {

// Builds levels 0..count-1 the way an upgradable object does: level 0 from the configured
// settings, each later level from the one before.
template <typename Stage>
std::vector<std::unique_ptr<Stage>> BuildChain(const typename Stage::SettingsType& level0, int count) {
    // Stages are held by pointer so that each keeps its address when the vector grows; the next
    // level is handed the raw pointer of the one before.
    std::vector<std::unique_ptr<Stage>> chain;
    for (int i = 0; i < count; ++i) {
        chain.push_back(std::make_unique<Stage>());
        // A null predecessor marks the start of the chain. Later levels receive the settings as
        // the previous level left them, so increases of XAddition accumulate instead of restarting
        // from the configured value.
        if (i == 0) chain[0]->SetSettings(level0, nullptr, 0);
        else chain[i]->SetSettings(chain[i - 1]->Settings(), chain[i - 1].get(), i);
    }
    return chain;
}

// Inputs of the price formula. Each level after the first costs the previous price plus that price
// times (PriceX + XAddition), truncated to an int. XAddition itself grows by a on every k-th
// level, and that raise already counts in the price of the level where it happens.
UpgradeStageSettings PriceSettings(int start, float x, float x0, float a, int k) {
    UpgradeStageSettings s;
    s.StartPrice = start;
    s.PriceX = x;
    s.XAddition = x0;
    s.IncreaseXAdditionValue = a;
    s.SetIncreaseXAdditionPeriod(k);
    return s;
}

struct ChainCase {
    const char* name;
    UpgradeStageSettings settings;
    // The number of prices sets the length of the chain. xAdditions may be shorter or empty, and
    // then only the levels it lists are checked.
    std::vector<int> prices;
    std::vector<float> xAdditions;
};

class PriceChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(PriceChain, PricesAndStepsFollowTheFormula) {
    const ChainCase& c = GetParam();
    auto chain = BuildChain<UpgradeStage<UpgradeStageSettings>>(c.settings, static_cast<int>(c.prices.size()));
    for (std::size_t i = 0; i < c.prices.size(); ++i) {
        EXPECT_EQ(chain[i]->PriceNext(), c.prices[i]) << "level " << i;
        if (i < c.xAdditions.size()) {
            EXPECT_FLOAT_EQ(chain[i]->Settings().XAddition, c.xAdditions[i]) << "level " << i;
        }
    }
}

// In period2 the step rises at level 1, so 100 * 1.30 = 130 and then 130 * 1.30 = 169. At level 3
// it rises again and 169 * 1.35 = 228.15 becomes 228. The next level starts from the truncated
// 228, not from 228.15, so a different place of rounding would shift every later price.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PriceChain,
    ::testing::Values(ChainCase{"period2",
                                PriceSettings(100, 0.25f, 0.0f, 0.05f, 2),
                                {100, 130, 169, 228, 307, 429, 600, 870},
                                {0.0f, 0.05f, 0.05f, 0.10f, 0.10f, 0.15f, 0.15f, 0.20f}},
                      ChainCase{"period1",
                                PriceSettings(100, 0.1f, 0.0f, 0.02f, 1),
                                {100, 114, 132, 155, 186, 226},
                                {0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f}},
                      // Level 0 is the start price whatever the steps are.
                      ChainCase{"startPriceOnly", PriceSettings(37, 5.0f, 9.0f, 3.0f, 1), {37}, {}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST(PriceChainPeriods, ExtraStepRisesAtTheEndOfEachPeriod) {
    struct Case {
        int period;
        // Levels i where i + 1 is a multiple of the period: counting from zero, period 3 raises at
        // 2, 5 and 8.
        std::vector<int> raisedAt;
    };
    for (const Case& c : {Case{2, {1, 3, 5, 7, 9}}, Case{3, {2, 5, 8}}}) {
        auto chain = BuildChain<UpgradeStage<UpgradeStageSettings>>(PriceSettings(100, 0.1f, 0.0f, 1.0f, c.period), 10);
        std::vector<int> raised;
        for (int i = 0; i < 10; ++i) {
            // Level 0 has no predecessor, so it is compared with the configured XAddition of 0.
            // With period 1 it would already count as raised.
            const float before = i == 0 ? 0.0f : chain[i - 1]->Settings().XAddition;
            if (chain[i]->Settings().XAddition > before) raised.push_back(i);
        }
        EXPECT_EQ(raised, c.raisedAt) << "period " << c.period;
    }
}

TEST(PriceChainPeriods, StepUpgradeIncreaseTruncatesAndNeverGoesBelowOne) {
    struct Case {
        float value;
        int period;
    };
    // The fraction is dropped, so 1.9 gives 1 and 2.7 gives 2. Zero and negative values end at 1.
    for (const Case& c : {Case{0.0f, 1}, Case{1.0f, 1}, Case{1.9f, 1}, Case{2.7f, 2}, Case{-3.0f, 1}, Case{5.0f, 5}}) {
        QVGameSettings::GameSettings::PriceSection section;
        section.stepUpgradeIncrease = c.value;
        UpgradeStageSettings settings;
        section.ApplyTo(settings);
        EXPECT_EQ(settings.IncreaseXAdditionPeriod(), c.period) << "stepUpgradeIncrease " << c.value;
    }
    UpgradeStageSettings s;
    // The setter enforces the minimum of one itself, so callers that do not go through ApplyTo are
    // covered too.
    s.SetIncreaseXAdditionPeriod(0);
    EXPECT_EQ(s.IncreaseXAdditionPeriod(), 1);
}

TEST(PriceChainPrecision, ComputedInSinglePrecisionAndTruncated) {
    // 0.1f + 0.2f and the products are rounded to float at each step; double arithmetic
    // would give a different unit on some of these.
    UpgradeStageSettings s = PriceSettings(16777215, 0.1f, 0.2f, 0.0f, 1000);
    auto chain = BuildChain<UpgradeStage<UpgradeStageSettings>>(s, 2);
    const float p = 16777215.0f;  // 2^24 - 1, still exact
    // The order of operations matters: steps are added first, then multiplied, then the old price
    // is added, each rounded to float. Floats near 21.8 million are 2 apart, so 21810379.5 becomes
    // 21810380, while the double below truncates to 21810379.
    const float step = (0.1f + 0.2f) * p;
    const int expected = static_cast<int>(step + p);
    EXPECT_EQ(chain[1]->PriceNext(), expected);
    const double exact = 16777215.0 * 1.3;  // 21810379.5: the float result differs
    EXPECT_NE(chain[1]->PriceNext(), static_cast<int>(exact));

    // Small prices truncate toward zero: 7 * 1.15 = 8.05 -> 8.
    auto small = BuildChain<UpgradeStage<UpgradeStageSettings>>(PriceSettings(7, 0.15f, 0.0f, 0.0f, 1000), 2);
    EXPECT_EQ(small[1]->PriceNext(), 8);
}

TEST(PriceChainPrecision, PricesPastTheIntRangeStayAtTheTop) {
    // The step is 1 + 1 = 2, so level 1 would cost 2e9 + 4e9 = 6e9. Converting a float that large
    // to int is undefined in C++, so the value has to be limited before the conversion. Level 2
    // then starts from the limited price and must stay there.
    auto chain = BuildChain<UpgradeStage<UpgradeStageSettings>>(PriceSettings(2000000000, 1.0f, 1.0f, 0.0f, 1000), 3);
    EXPECT_EQ(chain[1]->PriceNext(), std::numeric_limits<int>::max());
    EXPECT_EQ(chain[2]->PriceNext(), std::numeric_limits<int>::max());
}

// The highest priced level is the one whose next price no longer fits an int: the price to
// reach it is a real one, every price above it the same saturated number.
TEST(PriceChainPrecision, HighestPricedLevelIsWhereTheRealChainSaturates) {
    // The shapes reach the end of the range at very different speeds. Starting from 1 with 0.25
    // added every third level, 1.25, 1.5 and 1.75 all truncate back to 1, and the price first
    // becomes 2 at level 11, where the step reaches 1.
    const std::vector<UpgradeStageSettings> cases{
        PriceSettings(60, 0.25f, 1.0f, 0.05f, 2),  // the game's default shape
        PriceSettings(100, 0.25f, 0.0f, 0.05f, 2),
        PriceSettings(100, 0.1f, 0.0f, 0.02f, 1),  // k = 1: level 0 raises too
        PriceSettings(10, 0.5f, 0.0f, 0.0f, 1000),
        PriceSettings(1, 0.0f, 0.0f, 0.25f, 3),   // slow: truncation holds it at 1 for a while
        PriceSettings(-50, 1.0f, 1.0f, 0.0f, 1),  // prices running down to the int's bottom
    };
    const int limit = 3000;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const int highest = UpgradeStage<UpgradeStageSettings>::HighestPricedLevel(cases[c], limit);
        // A result equal to the limit would mean that no saturation was found, and the checks
        // below would then have nothing to compare with.
        ASSERT_LT(highest, limit) << "case " << c;
        // Every level logs a warning line when it is built, and these chains can be long, so the
        // capture takes the lines.
        Log::Capture quiet;
        // One more than the level number, so that the level itself is in the chain.
        auto chain = BuildChain<UpgradeStage<UpgradeStageSettings>>(cases[c], highest + 1);
        // Both ends count, because the chain that starts at -50 triples downwards until it meets
        // the smallest int.
        const auto saturated = [](int p) {
            return p == std::numeric_limits<int>::max() || p == std::numeric_limits<int>::min();
        };
        EXPECT_TRUE(saturated(chain[static_cast<std::size_t>(highest)]->PriceNext())) << "case " << c;
        // Together with the check above this pins the first saturated level exactly: a result one
        // too high would find a saturated price here.
        for (int level = 0; level < highest; ++level)
            ASSERT_FALSE(saturated(chain[static_cast<std::size_t>(level)]->PriceNext()))
                << "case " << c << " level " << level;
    }
    // Prices that never grow cap nowhere but at the limit; a start price already at the top, at 0.
    EXPECT_EQ(UpgradeStage<UpgradeStageSettings>::HighestPricedLevel(PriceSettings(50, 0.0f, 0.0f, 0.0f, 1), limit),
              limit);
    // A price of zero stays zero whatever the step, since the increase is a fraction of the price.
    EXPECT_EQ(UpgradeStage<UpgradeStageSettings>::HighestPricedLevel(PriceSettings(0, 1.0f, 1.0f, 1.0f, 1), limit),
              limit);
    EXPECT_EQ(UpgradeStage<UpgradeStageSettings>::HighestPricedLevel(PriceSettings(std::numeric_limits<int>::max(),
                                                                                   1.0f, 1.0f, 1.0f, 1),
                                                                     limit),
              0);
}

TEST(PriceChainLog, EachLevelWritesItsPriceLine) {
    Log::Capture capture;
    // BuildChain does not ask for a price, so the lines have to come from setting the levels up.
    // The capture must already exist at this point.
    BuildChain<UpgradeStage<UpgradeStageSettings>>(PriceSettings(100, 0.25f, 0.0f, 0.05f, 2), 2);
    std::vector<LogEntry> warnings;
    for (const LogEntry& e : capture.lines())
        if (e.level == LogLevel::Warning) warnings.push_back(e);
    ASSERT_EQ(warnings.size(), 2u);
    // Level 0 shows its start price as both operands and as the result.
    EXPECT_EQ(warnings[0].text, "(100 + (100 * (0.25 + 0))) = 100");
    // The operands are the previous price, PriceX and the already raised XAddition.
    EXPECT_EQ(warnings[1].text, "(100 + (100 * (0.25 + 0.05))) = 130");
}

TEST(PriceChainCache, PriceIsKeptOnceRead) {
    auto chain = BuildChain<UpgradeStage<UpgradeStageSettings>>(PriceSettings(100, 0.25f, 0.0f, 0.05f, 2), 2);
    // The price is read before level 0 changes; a level that recomputed on each call would follow
    // the new start price of 999.
    const int first = chain[1]->PriceNext();
    // Changing the level before does not change a price already derived.
    chain[0]->SetSettings(PriceSettings(999, 0.25f, 0.0f, 0.05f, 2), nullptr, 0);
    EXPECT_EQ(chain[1]->PriceNext(), first);
}

TEST(DerivedValues, CapacityAddsTheTruncatedStep) {
    StorageUpgradeStageSettings s;
    s.StartCapacity = 10;
    // The step is cut to 2 on each level rather than on the total: level 3 holds 10 + 3 * 2 = 16,
    // whereas 10 + 8.1 would have given 18.
    s.UpgradeStatValueStep = 2.7f;
    auto storage = BuildChain<BuildingStorageUpgradeStage>(s, 4);
    EXPECT_EQ(storage[0]->StorageCapacity(), 10);
    EXPECT_EQ(storage[1]->StorageCapacity(), 12);
    EXPECT_EQ(storage[3]->StorageCapacity(), 16);
    auto stack = BuildChain<StackUpgradeStages<StorageUpgradeStageSettings>>(s, 3);
    EXPECT_EQ(stack[2]->Capacity(), 14);
}

TEST(DerivedValues, ProductionTimeShrinksByItsFraction) {
    ResourceGeneratorUpgradeStageSettings s;
    s.StartTime = 4.0f;
    // The fraction is taken from the previous level's time, so it compounds: 4 * 0.9 = 3.6, then
    // 3.6 * 0.9 = 3.24.
    s.UpgradeStatValueStep = 0.1f;
    auto chain = BuildChain<ResourceGeneratorUpgradeStage>(s, 3);
    EXPECT_FLOAT_EQ(chain[0]->Time(), 4.0f);
    EXPECT_FLOAT_EQ(chain[1]->Time(), 3.6f);
    EXPECT_FLOAT_EQ(chain[2]->Time(), 3.24f);
}

TEST(DerivedValues, SpeedsGrowAndTurnTimeShrinks) {
    ExchangerUpgadeStageSettings ex;
    ex.StartSpeed = 2.0f;
    ex.UpgradeStatValueStep = 0.5f;
    auto exchanger = BuildChain<ExchangerUpgradeStage>(ex, 3);
    // Speed compounds as well: 2 * 1.5 * 1.5 = 4.5.
    EXPECT_FLOAT_EQ(exchanger[2]->Speed(), 4.5f);

    PlayerMoveUpgradeSettings mv;
    mv.StartSpeed = 4.0f;
    mv.StartRotateTime = 1.0f;
    // One step drives both values in opposite directions: speed becomes 4 * 1.25 * 1.25 = 6.25 and
    // turn time 1 * 0.75 * 0.75 = 0.5625.
    mv.UpgradeStatValueStep = 0.25f;
    auto move = BuildChain<PlayerMoveUpgradeStage>(mv, 3);
    EXPECT_FLOAT_EQ(move[2]->MoveSpeed(), 6.25f);
    EXPECT_FLOAT_EQ(move[2]->RotateTime(), 0.5625f);

    SlaveUpgradeStageSettings sl;
    sl.StartSpeed = 2.0f;
    // Speed grows by a fraction but capacity by a plain amount: 2 * 1.1 = 2.2 at level 1, and 3 +
    // 2 + 2 = 7 at level 2.
    sl.SpeedUpgradeStep = 0.1f;
    sl.StartCapacity = 3;
    sl.CapacityUpgradeStep = 2;
    auto slave = BuildChain<SlaveUpgradeStage>(sl, 3);
    EXPECT_FLOAT_EQ(slave[1]->MoveSpeed(), 2.2f);
    EXPECT_EQ(slave[2]->MaxCountResources(), 7);
}

TEST(DerivedValues, ExchangeRatesStepPerKindAndLevelsKeepTheirOwnLists) {
    ExchangeRateUpgradeStageSettings s;
    s.ExchangeRates = {{nullptr, 10}, {nullptr, 20}, {nullptr, 5}};
    // Steps pair with rates by position, so after three levels the second rate is 20 + 3 * 2 = 26.
    // The earlier levels are read afterwards, which would expose a list shared between levels.
    s.ExchangeRatesUpgradeSteps = {1, 2, 1};
    auto chain = BuildChain<ExchangeRateUpgradeStage>(s, 4);
    auto rates = [](const std::vector<ResourceExchangeRate>& list) {
        std::vector<int> out;
        for (const auto& r : list) out.push_back(r.exchangeRate);
        return out;
    };
    EXPECT_EQ(rates(chain[3]->ExchangeRates()), (std::vector<int>{13, 26, 8}));
    EXPECT_EQ(rates(chain[1]->ExchangeRates()), (std::vector<int>{11, 22, 6}));
    EXPECT_EQ(rates(chain[0]->ExchangeRates()), (std::vector<int>{10, 20, 5}));
}

TEST(DerivedValues, RatesWithoutAStepStayPut) {
    ExchangeRateUpgradeStageSettings s;
    s.ExchangeRates = {{nullptr, 10}, {nullptr, 20}};
    // The step list is shorter than the rate list. The first rate becomes 10 + 2 * 3 = 16, and the
    // second, having no step at its index, must keep its value.
    s.ExchangeRatesUpgradeSteps = {3};
    auto chain = BuildChain<ExchangeRateUpgradeStage>(s, 3);
    EXPECT_EQ(chain[2]->ExchangeRates()[0].exchangeRate, 16);
    EXPECT_EQ(chain[2]->ExchangeRates()[1].exchangeRate, 20);
}

TEST(StageObjects, UpgradeSwitchesOnlyTheDifference) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B");
    GameObject* c = scene.CreateGameObject("C");
    for (GameObject* o : {a, b, c}) o->SetActive(false);
    UpgradeStage<UpgradeStageSettings> level1;
    UpgradeStage<UpgradeStageSettings> level2;
    // b belongs to both levels, so the upgrade must leave it on while a goes off and c comes on.
    level1._activateObjects = {a, b};
    level2._activateObjects = {b, c};
    // Only the first level is given settings by hand; level2 is set up from its predecessor.
    level1.SetSettings(UpgradeStageSettings{}, nullptr, 0);
    level1.Setup(1, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    level2.Setup(2, &level1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
}

TEST(StageObjects, RebuildSwitchesOnOnlyTheCurrentLevel) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B");
    std::vector<std::unique_ptr<UpgradeStage<UpgradeStageSettings>>> chain;
    for (int i = 0; i < 3; ++i) chain.push_back(std::make_unique<UpgradeStage<UpgradeStageSettings>>());
    chain[0]->_activateObjects = {a};
    chain[2]->_activateObjects = {b};
    // Levels 1 and 2 get no settings here, so the price of 169 at the end shows that Setup derived
    // them along the chain: 100, 130, 169.
    chain[0]->SetSettings(PriceSettings(100, 0.25f, 0.0f, 0.05f, 2), nullptr, 0);
    // A view of raw pointers; ownership stays with chain.
    std::vector<UpgradeStage<UpgradeStageSettings>*> all{chain[0].get(), chain[1].get(), chain[2].get()};
    chain[2]->Setup(all);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(chain[2]->PriceNext(), 169);
}

}  // namespace
