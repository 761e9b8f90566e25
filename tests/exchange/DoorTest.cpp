// Doors: the price by index, the offer when little is missing, the one interstitial, the room they unlock.
#include <gtest/gtest.h>
#include <algorithm>
#include "BankWorld.h"
#include "screens/PanelBase.h"
#include "world/ChunkData.h"

using namespace exchange_test;

namespace {

struct DoorWorld : BankWorld {
    Door* door = nullptr;
    int offers = 0;

    // With the index at -1 the door keeps the price given here. At the defaults the offer's limit
    // is 20% of 500, which is 100 dollars missing.
    explicit DoorWorld(int price = 500, float percent = 20.0f) {
        door = world_test::MakeBuilding<Door>(scene, "Door", 0, price, Dollar());
        door->ConfigIndex = -1;
        door->PercentToShowReward = percent;
        door->OnShowRewardOffer.Subscribe([this] { ++offers; });
    }
    // Pays from a wallet of this many dollars on the door's pad until the pad stops.
    void PayOnPad(int dollars) {
        // Pay sets the wallet to this amount and does not add to it, so what an earlier call left
        // over is lost.
        Pay(dollars);
        door->TakeMoney(payer.buyer);
        Seconds(2.0f);
    }
};

// The list of requests is shared and keeps growing over the tests, so callers note its size first
// and look only at what came later. The search at position 0 keeps the entries that begin with the
// word.
std::vector<std::string> InterstitialsSince(std::size_t from) {
    const auto& all = Umbrella::Ads().Requests();
    std::vector<std::string> out;
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].rfind("interstitial", 0) == 0) out.push_back(all[i]);
    return out;
}

TEST(Door, PriceComesFromTheRoomPricesWhenTheIndexIsInRange) {
    Settings().gameplaySettings.upgrades.purchaseRoomPrice = {300, 700};
    struct Case {
        int index;
        int price;
    };
    // Two prices make 0 and 1 the valid indexes; -1 and 2 lie just outside and leave the door's
    // own 500 in place.
    const Case cases[] = {{-1, 500}, {0, 300}, {1, 700}, {2, 500}};
    for (const Case& c : cases) {
        DoorWorld w;
        w.door->ConfigIndex = c.index;
        w.door->SetData(nullptr);
        EXPECT_EQ(w.door->CurrentPrice(), c.price) << c.index;
    }
    // The settings outlive this test, so the list is emptied again for the doors of later tests.
    Settings().gameplaySettings.upgrades.purchaseRoomPrice.clear();
}

TEST(Door, TheOfferShowsOnlyWhenLittleEnoughIsMissing) {
    struct Case {
        int wallet;
        int left;
        bool offered;
    };
    // The limit of 100 is inclusive: 400 paid leaves exactly 100 and brings the offer, 399 leaves
    // 101 and does not. In each case the whole wallet is taken and the price drops to what is
    // still missing.
    const Case cases[] = {{400, 100, true}, {399, 101, false}, {499, 1, true}, {0, 500, false}};
    for (const Case& c : cases) {
        DoorWorld w;
        w.door->SetData(nullptr);
        Log::Capture capture;
        w.PayOnPad(c.wallet);
        EXPECT_EQ(w.door->CurrentPrice(), c.left) << c.wallet;
        EXPECT_EQ(w.offers, c.offered ? 1 : 0) << c.wallet;
        EXPECT_FALSE(w.door->IsActive());
        // Falling short is quiet.
        EXPECT_FALSE(capture.Contains("NotEnoughMoney")) << c.wallet;
    }
}

TEST(Door, AcceptingTheOfferBuysTheDoorHidesThePanelAndShowsOneInterstitial) {
    DoorWorld w;
    PanelBase* panel = w.scene.CreateGameObject("DoorReward")->AddComponent<PanelBase>();
    w.door->_rewardPanel = panel;
    Chunk* room = w.NewRoom("Room1");
    room->doors = {w.door};
    room->Init(nullptr, nullptr, 1);
    room->SetData(nullptr);
    w.door->SetData(nullptr);
    // 50 of the 500 dollars stay unpaid, well within the limit, so the offer is made once.
    w.PayOnPad(450);
    ASSERT_EQ(w.offers, 1);
    // The offer event is only counted in this test, so the panel is put up by hand to give
    // OpenDoor something to hide.
    panel->Show();
    const std::size_t before = Umbrella::Ads().Requests().size();
    // Completes the purchase although the wallet is empty and 50 dollars are missing. The door
    // opening also activates its room.
    w.door->OpenDoor();
    EXPECT_TRUE(w.door->IsActive());
    EXPECT_TRUE(room->IsActive());
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(InterstitialsSince(before), std::vector<std::string>{"interstitial purchase_door_one"});
}

TEST(Door, APaidPurchaseShowsTheInterstitialOfItsRoomNumber) {
    struct Case {
        int number;
        std::vector<std::string> shown;
    };
    // Only rooms 1 and 2 have an interstitial of their own; for 0 and 3 the purchase goes through
    // and no request is made.
    const Case cases[] = {{1, {"interstitial purchase_door_one"}},
                          {2, {"interstitial purchase_door_two"}},
                          {0, {}},
                          {3, {}}};
    for (const Case& c : cases) {
        DoorWorld w;
        Chunk* room = w.NewRoom("Room");
        room->doors = {w.door};
        // The room hands its number on to its doors here, and the door later picks the
        // interstitial by it.
        room->Init(nullptr, nullptr, c.number);
        EXPECT_EQ(w.door->Number(), c.number);
        w.door->SetData(nullptr);
        const std::size_t before = Umbrella::Ads().Requests().size();
        w.PayOnPad(500);
        EXPECT_TRUE(w.door->IsActive()) << c.number;
        EXPECT_EQ(InterstitialsSince(before), c.shown) << c.number;
        // Bought once: the pad takes nothing more.
        w.PayOnPad(500);
        // The second call filled the wallet with 500 again, and all of it must still be there.
        EXPECT_EQ(w.door->CurrentLevel(), 1);
        EXPECT_EQ(w.payer.buyer->GetCount(w.Dollar()), 500);
    }
}

TEST(Door, ItsPurchaseUnlocksTheRoomAndBothAreSaved) {
    DoorWorld w;
    Chunk* room = w.NewRoom("Room1");
    room->doors = {w.door};
    room->InitBuildings();
    int roomPurchases = 0;
    // Subscribed before any record is loaded, so a purchase event wrongly raised by loading would
    // be counted as well.
    room->OnBuyBuilding.Subscribe([&] { ++roomPurchases; });
    room->Init(nullptr, nullptr, 1);
    room->SetData(nullptr);
    w.door->SetData(nullptr);
    EXPECT_FALSE(room->IsActive());
    w.PayOnPad(500);
    EXPECT_TRUE(room->IsActive());
    EXPECT_EQ(roomPurchases, 1);

    auto roomRecord = std::dynamic_pointer_cast<ChunkData>(room->GetData());
    auto doorRecord = std::dynamic_pointer_cast<BuildingData>(w.door->GetData());
    // Both records are dereferenced below, so a record of the wrong type has to end the test here.
    ASSERT_TRUE(roomRecord);
    ASSERT_TRUE(doorRecord);
    EXPECT_TRUE(roomRecord->isActive);
    EXPECT_EQ(doorRecord->level, 1);

    // The next run: both come back bought, and loading shows no advertisement.
    Door* again = world_test::MakeBuilding<Door>(w.scene, "DoorAgain", 0, 500, w.Dollar());
    again->ConfigIndex = -1;
    Chunk* roomAgain = w.NewRoom("Room1Again");
    roomAgain->doors = {again};
    roomAgain->Init(nullptr, nullptr, 1);
    // Taken before the records are loaded. The room has number 1, so a real purchase of this door
    // would request an interstitial; a door that merely comes back at level 1 must not.
    const std::size_t before = Umbrella::Ads().Requests().size();
    // The room is restored before its door, so the door finds its room already active when its own
    // record arrives.
    roomAgain->SetData(roomRecord);
    again->SetData(doorRecord);
    EXPECT_TRUE(roomAgain->IsActive());
    EXPECT_TRUE(again->IsActive());
    EXPECT_TRUE(InterstitialsSince(before).empty());
}

}  // namespace
