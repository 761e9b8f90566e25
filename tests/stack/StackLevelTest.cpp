#include <gtest/gtest.h>
#include "platform/Log.h"
#include "stack/StackFixture.h"
#include "upgrades/IUpgradePayer.h"

namespace {
struct Wallet : IUpgradePayer {
    int money = 1000;
    int GetCount(Resource*) const override { return money; }
    IStackable* SpendMoney(Resource*, Transform*, glm::vec3, std::function<void(IStackable*)>, int, bool) override {
        --money;
        return nullptr;
    }
};
}  // namespace

TEST(StackLevels, CapacityGoesToTheColumnLastInTheCurrentOrder) {
    StackWorld w;
    w.stack->countingColumns = {StackWorld::Crypto({&w.bitcoin}, 3)};
    w.stack->keepingColumn = StackWorld::Crypto({&w.ethereum}, 3);
    w.stack->Init(&w.carrier->transform());
    JointStackColumn* btc = w.stack->Columns[0];
    JointStackColumn* eth = w.stack->Columns[1];
    w.stack->SetConfig(10, 2, 1, 1.5f, 20, 5);
    Log::Capture log;
    w.stack->Initialize();
    EXPECT_TRUE(w.stack->IsLoaded);
    EXPECT_TRUE(log.Contains("Setting capactiy for Player: 2"));
    EXPECT_EQ(eth->capacity, 20) << "at load the keeping column is last";
    EXPECT_EQ(btc->capacity, 3) << "others keep their template value";

    // Ethereum shows 2, bitcoin 0: ethereum moves to the front, bitcoin is now last.
    w.stack->AddItemToStack(w.Item(&w.ethereum), nullptr);
    w.stack->AddItemToStack(w.Item(&w.ethereum), nullptr);
    ASSERT_EQ(w.stack->Columns.back(), btc);
    Wallet wallet;
    w.stack->Upgrade(wallet);
    EXPECT_EQ(w.stack->CurrentLevel(), 1);
    EXPECT_EQ(btc->capacity, 25);
    EXPECT_EQ(eth->capacity, 20);

    const auto lines = w.stack->GetUpgradeDescription();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].prefix, "存储量:");
    EXPECT_EQ(lines[0].currentStat, "25");
    EXPECT_EQ(lines[0].statStep, "(+5)");
}

TEST(StackLevels, WorkerCapacityReplacesOnlyStartAndStep) {
    StackWorld w;
    w.stack->keepingColumn = StackWorld::Dollars(&w.dollar);
    w.stack->Init(&w.carrier->transform());
    w.stack->SetConfig(10, 2, 1, 1.5f, 20, 5);
    w.stack->SetStartCapactiy(4, 1.5f);
    EXPECT_EQ(w.stack->UpgradeSettings.StartCapacity, 4);
    EXPECT_EQ(w.stack->UpgradeSettings.UpgradeStatValueStep, 1.5f);
    EXPECT_EQ(w.stack->UpgradeSettings.StartPrice, 10);
    w.stack->Initialize();
    EXPECT_EQ(w.stack->Columns[0]->capacity, 4);
    EXPECT_EQ(w.stack->GetUpgradeDescription()[0].statStep, "(+1.5)");
}
