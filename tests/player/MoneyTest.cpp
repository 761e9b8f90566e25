// Wallets and their displays.
#include <gtest/gtest.h>
#include "PlayerFixture.h"
#include "player/CanvasMoney.h"
#include "player/MoneyDisplay.h"
#include "platform/ui/Text.h"

namespace {

// The index is a position on the display, not a kind number: position 1 is whichever kind got the
// second counter.
std::string CounterText(MoneyDisplay* display, int i) {
    return display->Counters()[static_cast<std::size_t>(i)]->tbMoneyCount->text;
}

TEST(MoneyModule, SavedWalletShowsDollarsFirstAndOnlyHeldKinds) {
    PlayerWorld w(false);
    // The wallet holds 0 dollars and 12 bitcoin. Dollars get a counter even at 0 and come first,
    // while other kinds at 0 get none, so there are two counters.
    auto record = std::make_shared<PlayerData>(std::vector<ResourceData>{{0, 0}, {1, 12}, {2, 0}, {3, 0}, {4, 0}}, 0, 0,
                                               0, SkinSettings(0, 0, 0), 0, false, false);
    w.player->SetData(record);
    w.stack()->SetData(nullptr);
    w.move()->SetData(nullptr);
    MoneyDisplay* display = w.player->moneyModule.moneyDisplay.Get();
    ASSERT_EQ(display->CounterCount(), 2);
    EXPECT_EQ(display->canvasMoneyDict.begin()->first != nullptr, true);
    EXPECT_EQ(display->Counters()[0], display->canvasMoneyDict[w.Dollar()]);
    EXPECT_EQ(CounterText(display, 0), "0");
    EXPECT_EQ(display->Counters()[1], display->canvasMoneyDict[w.Bitcoin()]);
    EXPECT_EQ(CounterText(display, 1), "12");
    // A newly opened farm's kinds get counters at 0.
    w.player->OnOpenFarm({ResourceCount(w.Kind(CurrencyType::Dogecoin), 0)});
    EXPECT_EQ(display->CounterCount(), 3);
    EXPECT_EQ(CounterText(display, 2), "0");
}

TEST(MoneyModule, SpendingNeverGoesBelowZeroAndStillReports) {
    PlayerWorld w;
    MoneyModule& wallet = w.player->moneyModule;
    wallet.AddResource(w.Dollar());
    wallet.AddResource(w.Dollar());
    int raised = 0;
    // Subscribed after the two dollars went in, so just the spending is counted.
    wallet.OnChangeResourceCount.Subscribe([&](std::vector<ResourceCount>&) { ++raised; });
    std::vector<int> seen;
    // Three spends from a wallet of 2 give 1, 0, 0. The third takes nothing but still raises the
    // change notice, so listeners must accept a notice without a change.
    for (int i = 0; i < 3; ++i) {
        wallet.SpendMoney(w.Dollar());
        seen.push_back(wallet.GetCount(w.Dollar()));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(CounterText(wallet.moneyDisplay.Get(), 0), "0");
}

TEST(MoneyModule, ExistingCounterKeepsItsNumber) {
    PlayerWorld w;
    MoneyDisplay* display = w.player->moneyModule.moneyDisplay.Get();
    display->SetMoneyCount(w.Dollar(), 5);
    // Asking for a counter that is already there leaves its number alone. Were the 0 written,
    // opening a farm would blank a counter in use until the next change.
    display->DisplayResources({ResourceCount(w.Dollar(), 0)});
    EXPECT_EQ(CounterText(display, 0), "5");
}

TEST(MoneyModule, EntriesAreLiveForHolders) {
    PlayerWorld w;
    std::vector<ResourceCount>& list = w.player->ResourceCounts();
    // Holds a reference into the player's list across a change. The wallet has to update entries
    // in place: replacing the list or moving its entries would leave such references stale.
    ResourceCount& bitcoin = list[1];
    w.player->moneyModule.AddResource(w.Bitcoin());
    EXPECT_EQ(bitcoin.count, 1);
}

}  // namespace
