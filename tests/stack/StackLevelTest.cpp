/*
 * Checks how upgrade settings turn into column capacities. The tests build a stack, give it
 * settings, and call Initialize to apply the starting capacity; an upgrade then adds the step.
 * Crypto columns follow these values while a dollar column keeps its own, whatever the order of
 * the columns at that moment.
 */
#include <gtest/gtest.h>
#include "platform/Log.h"
#include "stack/StackFixture.h"
#include "upgrades/IUpgradePayer.h"

namespace {
// A payer with the same balance for every kind of resource. Each spend takes one unit and returns
// no item, so an upgrade can be paid without anything having to fly.
struct Wallet : IUpgradePayer {
    int money = 1000;
    int GetCount(Resource*) const override { return money; }
    IStackable* SpendMoney(Resource*, Transform*, glm::vec3, std::function<void(IStackable*)>, int, bool) override {
        --money;
        return nullptr;
    }
};
}  // namespace

TEST(StackLevels, CapacityGoesToEveryCryptoColumnAndDollarsStayUnlimited) {
    StackWorld w;
    w.stack->countingColumns = {StackWorld::Dollars(&w.dollar, 1e9f), StackWorld::Crypto({&w.bitcoin}, 3)};
    w.stack->keepingColumn = StackWorld::Crypto({&w.ethereum}, 3);
    w.stack->Init(&w.carrier->transform());
    // Counting columns come first and the keeping column last. The pointers are taken now because
    // the order changes once items are carried.
    JointStackColumn* notes = w.stack->Columns[0];
    JointStackColumn* btc = w.stack->Columns[1];
    JointStackColumn* eth = w.stack->Columns[2];
    w.stack->SetConfig(10, 2, 1, 1.5f, 20, 5);
    Log::Capture log;
    w.stack->Initialize();
    EXPECT_TRUE(w.stack->IsLoaded);
    // The 3 is the capacity the crypto columns were built with, not the 20 that replaces it.
    EXPECT_TRUE(log.Contains("Setting capactiy for Player: 3"));
    EXPECT_EQ(btc->capacity, 20);
    EXPECT_EQ(eth->capacity, 20);
    EXPECT_EQ(notes->capacity, 1e9f);

    // Carrying crypto and no dollars: the empty dollar column drifts to the back, and the
    // upgrade still goes to the coins.
    w.stack->AddItemToStack(w.Item(&w.ethereum), nullptr);
    w.stack->AddItemToStack(w.Item(&w.bitcoin), nullptr);
    // Without this order the upgrade below would not prove that columns are chosen by type and not
    // by position.
    ASSERT_EQ(w.stack->Columns.back(), notes);
    Wallet wallet;
    w.stack->Upgrade(wallet);
    EXPECT_EQ(w.stack->CurrentLevel(), 1);
    // Start 20 plus one step of 5.
    EXPECT_EQ(btc->capacity, 25);
    EXPECT_EQ(eth->capacity, 25);
    EXPECT_EQ(notes->capacity, 1e9f);
    // A payout bigger than any capacity is taken whole.
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(w.stack->AddResource(&w.dollar)) << "note " << i;
    // Far more than the six places on show, so most of these notes exist only in the count.
    EXPECT_EQ(notes->ItemsCount(), 40);

    const auto lines = w.stack->GetUpgradeDescription();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].prefix, "存储量:");
    EXPECT_EQ(lines[0].currentStat, "25");
    EXPECT_EQ(lines[0].statStep, "(+5)");
}

TEST(StackLevels, WorkerCapacityReplacesOnlyStartAndStep) {
    StackWorld w;
    w.stack->keepingColumn = StackWorld::Crypto({&w.bitcoin});
    w.stack->Init(&w.carrier->transform());
    w.stack->SetConfig(10, 2, 1, 1.5f, 20, 5);
    // Must follow SetConfig, whose 20 and 5 it replaces with 4 and 1.5. The price of 10 stays.
    w.stack->SetStartCapactiy(4, 1.5f);
    EXPECT_EQ(w.stack->UpgradeSettings.StartCapacity, 4);
    EXPECT_EQ(w.stack->UpgradeSettings.UpgradeStatValueStep, 1.5f);
    EXPECT_EQ(w.stack->UpgradeSettings.StartPrice, 10);
    w.stack->Initialize();
    // Lower than the 10 the column was built with: the starting capacity is set outright, not used
    // as a minimum.
    EXPECT_EQ(w.stack->Columns[0]->capacity, 4);
    EXPECT_EQ(w.stack->GetUpgradeDescription()[0].statStep, "(+1.5)");
}
