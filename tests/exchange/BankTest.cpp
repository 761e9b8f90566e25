// Banks: the counter starts working at the purchase, the upgrade reward, prices, mirrored upgrades.
#include <gtest/gtest.h>
#include "BankWorld.h"
#include "screens/PanelBase.h"

using namespace exchange_test;

namespace {

TEST(Bank, BuyingItSwitchesTheCounterOn) {
    BankWorld w;
    Bank* bank = w.NewBank("Bank");
    bank->Init(nullptr, nullptr, nullptr);
    // NewBank loaded empty records, so the bank is at level 0 and Init alone must leave the
    // counter off.
    EXPECT_FALSE(bank->exchangeModule->IsActive());
    bank->FreeUpgrade();
    EXPECT_TRUE(bank->IsActive());
    EXPECT_TRUE(bank->exchangeModule->IsActive());
}

TEST(Bank, RestoredAsBoughtBeforeTheRoomSetItUp) {
    BankWorld w;
    Bank* bank = w.NewBank("Bank");
    // The record with level 1 comes before Init, so no purchase happens after the set-up. Init
    // itself has to notice that the bank is already bought, or the counter would stay off after a
    // restart.
    bank->SetData(std::make_shared<BuildingData>(1, 0));
    bank->Init(nullptr, nullptr, nullptr);
    EXPECT_TRUE(bank->exchangeModule->IsActive());
}

TEST(Bank, RewardIsTheScaledRateUpgradePriceAtLeastTheFloor) {
    struct Case {
        float multiplier;
        int ratePrice;
        int reward;
    };
    // The floor is 100: 1.5 x 50 = 75 is raised to it, 1.5 x 80 = 120 stays, 1.0 x 100 meets it
    // exactly, and 2.0 x 333 = 666 is far above.
    const Case cases[] = {{1.5f, 50, 100}, {1.5f, 80, 120}, {1.0f, 100, 100}, {2.0f, 333, 666}};
    for (const Case& c : cases) {
        BankWorld w;
        // Building the world sets the exchanger settings, so the values of the case are written
        // after that and before the bank is made.
        Settings().gameplaySettings.rewardVideos.rewardMultiplier = c.multiplier;
        Settings().gameplaySettings.upgrades.exchanger.upgradeRatePrice.startUpgradePrice = c.ratePrice;
        Bank* bank = w.NewBank("Bank");
        EXPECT_EQ(bank->GetExchangeRateUpgradePrice()(), c.ratePrice);
        EXPECT_EQ(bank->RewardSize(), c.reward) << c.multiplier << " x " << c.ratePrice;
    }
}

TEST(Bank, ThePriceFunctionFollowsLaterUpgrades) {
    BankWorld w;
    Bank* bank = w.NewBank("Bank");
    // Fetched once, before the upgrade, and called again after it: the function must work out the
    // price at each call and not keep the number it had when it was handed out.
    const auto price = bank->GetExchangeRateUpgradePrice();
    const int before = price();
    bank->FreeUpgradeRates();
    EXPECT_GT(price(), before);
    EXPECT_EQ(price(), bank->exchangeModule->ExchangeRate()->CurrentPrice());
}

TEST(Bank, PurchasePriceByConfigurationIndex) {
    struct Case {
        int index;
        int price;
    };
    // Index 0 takes the price of the first room; 1 and 3 both take that of the second, so a higher
    // index falls back to it.
    const Case cases[] = {{0, 400}, {1, 900}, {3, 900}};
    auto& exchanger = Settings().gameplaySettings.upgrades.exchanger;
    exchanger.purchasePriceRoom1 = 400;
    exchanger.purchasePriceRoom2 = 900;
    for (const Case& c : cases) {
        BankWorld w;
        // MakeBank is used here because NewBank loads the record straight away, and the index must
        // be set before SetData for the price to follow it.
        Bank* bank = MakeBank(w.scene, "Bank");
        bank->ConfigIndex = c.index;
        bank->SetData(nullptr);
        EXPECT_EQ(bank->CurrentPrice(), c.price) << c.index;
    }
}

TEST(Bank, TheUpgradePadOpensTheBankScreen) {
    BankWorld w;
    Bank* bank = w.NewBank("Bank");
    GameObject* screenObject = w.scene.CreateGameObject("BankUpgradeScreen");
    PanelBase* screen = screenObject->AddComponent<PanelBase>();
    bank->Init(nullptr, screen, nullptr);
    // Stepping on the pad only starts a fill on the buyer. The screen opens when the fill
    // completes, which the test triggers by hand.
    bank->StartShowUpgradeScreen(w.payer.buyer);
    EXPECT_FALSE(screen->IsShown());
    w.payer.buyer->CompleteFill();
    EXPECT_TRUE(screen->IsShown());
}

TEST(BankMirroring, APaidUpgradeGivesTheOtherBankAFreeLevelThatDoesNotComeBack) {
    BankWorld w;
    Chunk* first = w.NewRoom("Room0");
    Chunk* second = w.NewRoom("Room1");
    Bank* a = w.NewBank("BankA");
    Bank* b = w.NewBank("BankB");
    first->banks = {a};
    second->banks = {b};
    // The start-up links the banks it finds in the rooms, so the bank lists must be filled before
    // it runs.
    w.StartUp({first, second});

    w.Pay(1000);
    a->exchangeModule->Upgrade(*w.payer.buyer);
    // The free level given to B must not be mirrored in turn, or A would stand at 2 here.
    EXPECT_EQ(a->exchangeModule->CurrentLevel(), 1);
    EXPECT_EQ(b->exchangeModule->CurrentLevel(), 1);

    // The rate is upgraded from the other side, so mirroring is checked in both directions. One
    // level takes Bitcoin from 10 to 12 in both banks.
    b->exchangeModule->ExchangeRate()->Upgrade(*w.payer.buyer);
    EXPECT_EQ(b->exchangeModule->ExchangeRate()->CurrentLevel(), 1);
    EXPECT_EQ(a->exchangeModule->ExchangeRate()->CurrentLevel(), 1);
    EXPECT_EQ(a->GetExchangeRate(w.Bitcoin()), b->GetExchangeRate(w.Bitcoin()));
    EXPECT_EQ(a->GetExchangeRate(w.Bitcoin()), 12);
}

TEST(BankMirroring, WithThreeBanksRatesReachEveryOtherBankAndSpeedTheLastOne) {
    BankWorld w;
    Chunk* room = w.NewRoom("Room0");
    Bank* a = w.NewBank("BankA");
    Bank* b = w.NewBank("BankB");
    Bank* c = w.NewBank("BankC");
    room->banks = {a, b, c};
    w.StartUp({room});

    w.Pay(1000);
    a->exchangeModule->Upgrade(*w.payer.buyer);
    a->exchangeModule->ExchangeRate()->Upgrade(*w.payer.buyer);
    // The two upgrades spread differently: a paid speed level reaches only the last of the other
    // banks, so B stays at 0, while a paid rate level reaches both.
    EXPECT_EQ(b->exchangeModule->CurrentLevel(), 0);
    EXPECT_EQ(c->exchangeModule->CurrentLevel(), 1);
    EXPECT_EQ(b->exchangeModule->ExchangeRate()->CurrentLevel(), 1);
    EXPECT_EQ(c->exchangeModule->ExchangeRate()->CurrentLevel(), 1);
    // Two banks received a free rate level, and neither of them sent one back to the payer.
    EXPECT_EQ(a->exchangeModule->ExchangeRate()->CurrentLevel(), 1);
}

}  // namespace
