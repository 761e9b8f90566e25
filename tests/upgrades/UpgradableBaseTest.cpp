// Levels, payment and loading of an upgradable object.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include "core/Resource.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "services/Umbrella.h"
#include "upgrades/UpgradableBase.h"

namespace {

class TestUpgradable : public UpgradableBase<ObjectData, UpgradeStage<UpgradeStageSettings>, UpgradeStageSettings> {
public:
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }
    int buys = 0;
    int upgrades = 0;
    int firstBuys = 0;
    int notEnough = 0;
    // Number of level objects made so far, which lets a test see whether a query created levels or
    // merely looked at them.
    std::size_t StageCount() const { return UpgradeStages.size(); }

protected:
    void OnBuyHandler() override {
        ++buys;
        UpgradableBase::OnBuyHandler();
    }
    void OnUpgradeHandler() override {
        ++upgrades;
        UpgradableBase::OnUpgradeHandler();
    }
    // Counts without forwarding, unlike the other hooks. The "OnFirstBuy Farm 1" log line that a
    // test expects therefore has to be written outside this hook.
    void OnFirstBuy() override { ++firstBuys; }
    void NotEnoughMoneyHandler() override {
        ++notEnough;
        UpgradableBase::NotEnoughMoneyHandler();
    }
};

// Payer with a plain count per resource. Tests fill counts directly and read spent to learn how
// many units were asked for.
class Wallet : public IUpgradePayer {
public:
    std::map<Resource*, int> counts;
    int spent = 0;
    // Looks the kind up with find, since operator[] would insert an entry and cannot be used in a
    // const method. A kind that was never added reads as 0.
    int GetCount(Resource* kind) const override {
        auto it = counts.find(kind);
        return it == counts.end() ? 0 : it->second;
    }
    // One call pays one unit, so a price of 10 takes ten calls. There is no item to hand over: the
    // result is null and the callback is not run.
    IStackable* SpendMoney(Resource* resource, Transform*, glm::vec3, std::function<void(IStackable*)>, int,
                           bool) override {
        // The count stops at 0, but spent still rises, so spent is the number of calls and not the
        // money that was there.
        counts[resource] = std::max(0, counts[resource] - 1);
        ++spent;
        return nullptr;
    }
};

class Upgradable : public ::testing::Test {
protected:
    // Leaves Initialize to the tests, because some must set MaxLevel, stages or analytics ids
    // first and others load a record instead.
    void SetUp() override {
        // Umbrella is reached through static calls, so events sent by one test would otherwise
        // still be counted in the next.
        Umbrella::Reset();
        object = scene.CreateGameObject("Farm 1");
        upgradable = object->AddComponent<TestUpgradable>();
        upgradable->SetUpgradeResource(&dollar);
        upgradable->UpgradeSettings.StartPrice = 10;
        // With both additions at 0 the factor stays at one half, and fractions are dropped: 10,
        // 15, 22 (from 22.5), 33. The expected prices below rest on this series.
        upgradable->UpgradeSettings.PriceX = 0.5f;
        upgradable->UpgradeSettings.XAddition = 0.0f;
        upgradable->UpgradeSettings.IncreaseXAdditionValue = 0.0f;
        upgradable->UpgradeSettings.SetIncreaseXAdditionPeriod(1000);
    }
    Scene scene;
    Resource dollar{"Dollar", "dollar"};
    GameObject* object = nullptr;
    TestUpgradable* upgradable = nullptr;
    Wallet wallet;
};

TEST_F(Upgradable, InitializeStartsAtLevelZeroWithTheStartPrice) {
    upgradable->Initialize();
    EXPECT_EQ(upgradable->CurrentLevel(), 0);
    EXPECT_EQ(upgradable->CurrentPrice(), 10);
    EXPECT_FALSE(upgradable->IsNotAbleToBuy());
    // Starting at level 0 is not a purchase, so the buy hook must stay untouched.
    EXPECT_EQ(upgradable->buys, 0);
}

TEST_F(Upgradable, UpgradePaysUnitByUnitThenLevelsUp) {
    upgradable->Initialize();
    wallet.counts[&dollar] = 25;
    Log::Capture capture;
    upgradable->Upgrade(wallet);
    EXPECT_TRUE(capture.Contains("OnBuyHandler()"));
    EXPECT_TRUE(capture.Contains("OnFirstBuy Farm 1"));
    // The first-buy line is an information line (blue on a terminal).
    EXPECT_NE(std::find(capture.lines().begin(), capture.lines().end(), LogEntry{LogLevel::Info, "OnFirstBuy Farm 1"}),
              capture.lines().end());
    // Ten separate payments of one unit, which leave 15 of the 25.
    EXPECT_EQ(wallet.spent, 10);
    EXPECT_EQ(wallet.counts[&dollar], 15);
    EXPECT_EQ(upgradable->CurrentLevel(), 1);
    EXPECT_EQ(upgradable->CurrentPrice(), 15);  // 10 * 0.5 + 10
    EXPECT_EQ(upgradable->buys, 1);
    EXPECT_EQ(upgradable->upgrades, 1);
    EXPECT_EQ(upgradable->firstBuys, 1);
    // The 15 left is exactly the next price, so this also covers paying with the last unit. The
    // first-buy hook belongs to leaving level 0 and must not run again.
    upgradable->Upgrade(wallet);
    EXPECT_EQ(upgradable->CurrentLevel(), 2);
    EXPECT_EQ(upgradable->firstBuys, 1);
    EXPECT_EQ(upgradable->buys, 2);
}

TEST_F(Upgradable, PartialPaymentKeepsTheRemainderAndTheLevel) {
    upgradable->Initialize();
    wallet.counts[&dollar] = 4;
    Log::Capture capture;
    upgradable->Upgrade(wallet);
    EXPECT_TRUE(capture.lines().back() == (LogEntry{LogLevel::Error, "NotEnoughMoney"}));
    EXPECT_EQ(wallet.spent, 4);
    // CurrentPrice is what is still owed, not the full price of the level: 10 - 4 = 6.
    EXPECT_EQ(upgradable->CurrentPrice(), 6);
    EXPECT_EQ(upgradable->CurrentLevel(), 0);
    EXPECT_EQ(upgradable->notEnough, 1);
    // The remainder is what gets saved.
    auto saved = std::dynamic_pointer_cast<ObjectData>(upgradable->GetData());
    // Stops here on a record of another type, since the next lines dereference the pointer.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, 0);
    EXPECT_EQ(saved->price, 6);
}

TEST_F(Upgradable, AWalletWithoutTheKindPaysNothing) {
    upgradable->Initialize();
    upgradable->Upgrade(wallet);
    EXPECT_EQ(wallet.spent, 0);
    // The hook runs even when not a single unit could be paid.
    EXPECT_EQ(upgradable->notEnough, 1);
    EXPECT_EQ(upgradable->CurrentPrice(), 10);
}

TEST_F(Upgradable, MaxLevelStopsUpgrades) {
    // Set before Initialize, so the limit is in force from the start.
    upgradable->MaxLevel = 3;
    upgradable->Initialize();
    for (int i = 0; i < 3; ++i) upgradable->FreeUpgrade();
    EXPECT_EQ(upgradable->CurrentLevel(), 3);
    EXPECT_TRUE(upgradable->ReachedMaxLevel());
    EXPECT_FALSE(upgradable->IsAbleToUpgrade());
    // Plenty of money, so that the refusal can only come from the level limit.
    wallet.counts[&dollar] = 1000;
    upgradable->Upgrade(wallet);
    upgradable->FreeUpgrade();
    EXPECT_EQ(upgradable->CurrentLevel(), 3);
    EXPECT_EQ(wallet.spent, 0);
}

TEST_F(Upgradable, NoMaxLevelMakesEachLevelObjectOnlyWhenItIsReached) {
    upgradable->Initialize();
    EXPECT_FALSE(upgradable->ReachedMaxLevel());
    ASSERT_EQ(upgradable->StageCount(), 1u);
    // A screen polling every frame, or a thousand visits to the pad.
    Log::Capture capture;
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(upgradable->IsAbleToUpgrade());
    EXPECT_EQ(upgradable->StageCount(), 1u);
    // Deriving a price writes a log line, so an empty log shows that polling derived none.
    EXPECT_TRUE(capture.lines().empty());
    // The next free upgrade derives levels 0 and 1 only: one price line each.
    upgradable->FreeUpgrade();
    EXPECT_EQ(upgradable->CurrentLevel(), 1);
    EXPECT_EQ(upgradable->StageCount(), 2u);
    const auto warnings = std::count_if(capture.lines().begin(), capture.lines().end(),
                                        [](const LogEntry& e) { return e.level == LogLevel::Warning; });
    EXPECT_EQ(warnings, 2);
    // Levels keep coming without a limit, each made as it is reached.
    wallet.counts[&dollar] = 1000;
    // The two upgrades cost 15 and 22. Reaching level 3 then gives four level objects, for levels
    // 0 to 3.
    upgradable->Upgrade(wallet);
    upgradable->Upgrade(wallet);
    EXPECT_EQ(upgradable->CurrentLevel(), 3);
    EXPECT_EQ(upgradable->StageCount(), 4u);
    EXPECT_EQ(upgradable->CurrentPrice(), 33);  // 10, 15, 22, 33
}

TEST_F(Upgradable, AlreadyPaidPriceLevelsUpWithoutSpending) {
    upgradable->Initialize();
    // A buy pad paid the whole price: loading the record reproduces that state.
    upgradable->SetData(std::make_shared<ObjectData>(0, 0));
    wallet.counts[&dollar] = 50;
    upgradable->Upgrade(wallet);
    // A remaining price of 0 means paid in full. It must not be taken for a missing value and
    // replaced by the start price.
    EXPECT_EQ(upgradable->CurrentLevel(), 1);
    EXPECT_EQ(wallet.spent, 0);
}

TEST_F(Upgradable, LoadingKeepsTheSavedPrice) {
    // 37 is not in the price series, so it can only come through if the saved value is kept and
    // not derived again.
    upgradable->SetData(std::make_shared<ObjectData>(2, 37));
    EXPECT_EQ(upgradable->CurrentLevel(), 2);
    EXPECT_EQ(upgradable->CurrentPrice(), 37);
    // Loading level 2 runs the buy hook once, not once per level, and leaves the upgrade and
    // first-buy hooks alone.
    EXPECT_EQ(upgradable->buys, 1);
    EXPECT_EQ(upgradable->upgrades, 0);
    EXPECT_EQ(upgradable->firstBuys, 0);
    ASSERT_NE(upgradable->CurrentStage(), nullptr);
    // The level object holds the full price, while CurrentPrice holds the saved remainder.
    EXPECT_EQ(upgradable->CurrentStage()->PriceNext(), 22);  // 10 -> 15 -> 22
}

TEST_F(Upgradable, FreeUpgradeOnLevelZeroBuysWithoutReportOrFirstBuy) {
    upgradable->Initialize();
    // Compared with the count after the upgrade, so events sent during Initialize would not
    // disturb the check.
    const std::size_t reportsBefore = Umbrella::Analytics().SentEvents().size();
    Log::Capture capture;
    upgradable->FreeUpgrade();
    EXPECT_TRUE(capture.lines().back() == (LogEntry{LogLevel::Info, "Free upgrade"}));
    EXPECT_TRUE(capture.Contains("Setup Farm 1"));
    EXPECT_FALSE(capture.Contains("OnFirstBuy"));
    EXPECT_EQ(upgradable->CurrentLevel(), 1);
    EXPECT_EQ(upgradable->buys, 1);
    EXPECT_EQ(upgradable->upgrades, 0);
    EXPECT_EQ(upgradable->firstBuys, 0);
    EXPECT_EQ(Umbrella::Analytics().SentEvents().size(), reportsBefore);
    EXPECT_EQ(upgradable->CurrentPrice(), 15);
}

TEST_F(Upgradable, UpgradeSendsTheReportWithTheNewLevelAndNextPrice) {
    upgradable->AnalyticsSettings._analyticsObjectId = "farm_1";
    upgradable->AnalyticsSettings._analyticsRoomId = "room_0";
    upgradable->Initialize();
    wallet.counts[&dollar] = 10;
    upgradable->Upgrade(wallet);
    ASSERT_EQ(Umbrella::Analytics().SentEvents().size(), 1u);
    const GenericEvent& e = Umbrella::Analytics().SentEvents().back();
    EXPECT_EQ(e.EventName(), "upgrades");
    EXPECT_EQ(e.StringParams().at(0), "farm_1");
    EXPECT_EQ(e.StringParams().at(3), "room_0");
    // The report describes the state after the upgrade: the price of the next level, 15, and the
    // level just reached, 1.
    EXPECT_EQ(e.IntParams().at(0), 15);
    EXPECT_EQ(e.IntParams().at(1), 1);
}

TEST_F(Upgradable, FreeUpgradeLevelsAreOfferedExactlyThere) {
    upgradable->FreeUpgradeLevels = {2, 5};
    upgradable->Initialize();
    std::vector<int> offered;
    for (int level = 0; level <= 6; ++level) {
        // Asked before the upgrade, so the loop variable equals the current level. FreeUpgrade
        // itself works at levels that are not offered; the list only decides the answer to this
        // question.
        if (upgradable->FreeUpgradeIsAvaible()) offered.push_back(level);
        upgradable->FreeUpgrade();
    }
    EXPECT_EQ(offered, (std::vector<int>{2, 5}));
}

TEST_F(Upgradable, ARecordOfAnotherKindStartsTheObjectAfresh) {
    // A valid save record that is not an ObjectData, so the cast to the expected type fails.
    struct OtherRecord : SaveRecord {};
    upgradable->SetData(std::make_shared<OtherRecord>());
    EXPECT_EQ(upgradable->CurrentLevel(), 0);
    EXPECT_EQ(upgradable->CurrentPrice(), 10);
}

// What a saved level or price the object cannot have becomes on loading. With the fixture's
// settings (10, then half as much again per level) the price leaves the int range past level
// 48, so no higher level can have been bought.
TEST_F(Upgradable, SavedLevelsAndPricesItCannotHaveAreBoundedOnLoading) {
    // The cap when neither MaxLevel nor the price range limits the level. The expected warning
    // below spells it out as 1000, so the two have to change together.
    const int highest = TestUpgradable::kMaxLoadedLevel;
    // One saved record and what it should become. A maxLevel of -1 sets no limit, and a null
    // warning means that no out-of-range notice may appear.
    struct Case {
        const char* name;
        int maxLevel;
        float priceX;
        ObjectData saved;
        int level;
        int price;  // -1: the full price of the level
        const char* warning;
    };
    const Case cases[] = {
        {"a level below 0", -1, 0.5f, {-4, 3}, 0, 3, nullptr},
        {"a level past what the settings price",
         -1,
         0.5f,
         {2000000000, 3},
         48,
         3,
         "ObjectData.level of Farm 1 is 2000000000, beyond its highest level 48; 48 is used"},
        {"a level past MaxLevel",
         3,
         0.5f,
         {7, 3},
         3,
         3,
         "ObjectData.level of Farm 1 is 7, beyond its highest level 3; 3 is used"},
        {"prices that never grow",
         -1,
         0.0f,
         {2000000000, 3},
         highest,
         3,
         "ObjectData.level of Farm 1 is 2000000000, beyond its highest level 1000; 1000 is used"},
        {"the highest level itself", -1, 0.5f, {48, 3}, 48, 3, nullptr},
        // The reader has named the negative price; the owner knows what it should be.
        {"a price below 0", -1, 0.5f, {2, -5}, 2, -1, nullptr},
        {"a price below 0 at level 0", -1, 0.5f, {0, -5}, 0, 10, nullptr},
    };
    for (const Case& c : cases) {
        upgradable->MaxLevel = c.maxLevel;
        upgradable->UpgradeSettings.PriceX = c.priceX;
        // The cases share one object. Level objects left from the previous case would keep prices
        // made with its PriceX.
        upgradable->UpgradeStages.clear();
        Log::Capture log;
        upgradable->SetData(std::make_shared<ObjectData>(c.saved));
        EXPECT_EQ(upgradable->CurrentLevel(), c.level) << c.name;
        // For a price of -1 the full price of the loaded level is expected, for example 22 at
        // level 2.
        EXPECT_EQ(upgradable->CurrentPrice(), c.price >= 0 ? c.price : upgradable->CurrentStage()->PriceNext())
            << c.name;
        std::vector<std::string> warnings;
        // Price lines are warnings too, so the channel is what singles out the notices about
        // loading.
        for (const LogEntry& line : log.lines())
            if (line.level == LogLevel::Warning && line.channel == LogChannel::Notice) warnings.push_back(line.text);
        if (c.warning)
            EXPECT_EQ(warnings, std::vector<std::string>{std::string("Saved value out of range: ") + c.warning})
                << c.name;
        else EXPECT_TRUE(warnings.empty()) << c.name;
    }
}

TEST_F(Upgradable, ScreenListKeepsOnlyUpgradableEntries) {
    GameObject* other = scene.CreateGameObject("Other");
    auto* second = other->AddComponent<TestUpgradable>();
    auto* plain = other->AddComponent<Component>();
    GameObject* holder = scene.CreateGameObject("Holder");
    // Switched off while its list is filled, so that what runs on activation finds the list
    // complete.
    holder->SetActive(false);
    auto* listed = holder->AddComponent<TestUpgradable>();
    listed->UpgradableObjects = {second, plain};
    holder->SetActive(true);
    scene.RunStart();
    // The plain component is dropped and the upgradable one stays.
    EXPECT_EQ(listed->UpgradableObjects, (std::vector<Component*>{second}));
}

TEST_F(Upgradable, LevelObjectsSwitchOnTheirObjects) {
    GameObject* level1Look = scene.CreateGameObject("Level1Look");
    level1Look->SetActive(false);
    upgradable->UpgradeStages.push_back(std::make_unique<UpgradeStage<UpgradeStageSettings>>());
    upgradable->UpgradeStages.push_back(std::make_unique<UpgradeStage<UpgradeStageSettings>>());
    // The index is the level. Stages put in by hand before Initialize must be kept, or this
    // setting would be lost.
    upgradable->UpgradeStages[1]->_activateObjects = {level1Look};
    upgradable->Initialize();
    // Level 1 exists but has not been reached, so its object stays hidden.
    EXPECT_FALSE(level1Look->activeSelf());
    upgradable->FreeUpgrade();
    EXPECT_TRUE(level1Look->activeSelf());
}

}  // namespace
