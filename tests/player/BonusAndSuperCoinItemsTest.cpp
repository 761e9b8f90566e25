// Cash-rain items that return to their place, and the special coin's reward and decline gift.
#include <gtest/gtest.h>
#include "PlayerFixture.h"
#include "player/BonusResource.h"
#include "player/SuperCoinResource3D.h"

namespace {

// Creates an item ready for use: Init sets its resource type and room before a test touches it.
// The scene owns the object, so the returned pointer is valid only until the item is destroyed.
template <typename T>
T* MakeItem(PlayerWorld& w, const char* name, Transform* parent) {
    GameObject* go = w.scene.CreateGameObject(name, parent);
    auto* item = go->AddComponent<T>();
    item->Init(w.Dollar(), w.room);
    return item;
}

TEST(BonusResource, ReturnsToItsSavedPlaceShownAndPickable) {
    PlayerWorld w;
    GameObject* shelf = w.scene.CreateGameObject("Shelf");
    shelf->transform().SetPosition({5, 0, 5});
    auto* item = MakeItem<BonusResource>(w, "Bonus", &shelf->transform());
    item->transform().SetLocalPosition({1, 2, 3});
    item->transform().SetLocalEulerAngles({0, 45, 0});
    // Must follow the two setters above, since the pose at this moment is what SetStartPosition
    // brings back.
    item->SaveStartPosition();
    EXPECT_TRUE(item->IsBonus());
    // Carried off and hidden, as a cash rain leaves it.
    GameObject* elsewhere = w.scene.CreateGameObject("Elsewhere");
    item->LocalJumpAlignment(&elsewhere->transform(), glm::vec3(0), nullptr);
    w.Seconds(1.0f);
    item->gameObject().SetActive(false);
    // Has to undo all three changes in one call, the parent, the local pose and the active flag,
    // and must work while the object is inactive.
    item->SetStartPosition();
    EXPECT_EQ(item->transform().parent(), &shelf->transform());
    EXPECT_NEAR(glm::distance(item->transform().localPosition(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(item->transform().localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_TRUE(item->gameObject().activeSelf());
}

TEST(SuperCoinResource3D, OffersAtLeastTheLeastReward) {
    PlayerWorld w;
    auto* coin = MakeItem<SuperCoinResource3D>(w, "Coin", nullptr);
    struct Case {
        float multiplier;
        int price;
        int offered;
    };
    // The offer is price times multiplier with a floor of 100: 1.5 x 50 is 75 and is raised to
    // 100, 2 x 333 stays 666, and a multiplier of 0 still offers 100.
    for (const Case c : {Case{1.5f, 50, 100}, Case{1.5f, 100, 150}, Case{2.0f, 333, 666}, Case{0.0f, 1000, 100}}) {
        coin->RewardMultiplier = c.multiplier;
        EXPECT_EQ(coin->RewardFor(c.price), c.offered) << c.multiplier << " x " << c.price;
    }
}

TEST(SuperCoinResource3D, IsNeverPutOnAStack) {
    PlayerWorld w;
    auto* coin = MakeItem<SuperCoinResource3D>(w, "Coin", nullptr);
    w.player->AddResource(coin, StackType::Main, nullptr);
    w.Seconds(1.0f);
    // The coin was set up with the dollar type, so it would be counted here if it had been
    // stacked.
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 0);
    EXPECT_EQ(coin->transform().parent(), nullptr);
}

TEST(SuperCoinResource3D, DeclinedCoinGoesAtOnceAndItsGiftArrivesOnePerFrame) {
    PlayerWorld w;
    auto* coin = MakeItem<SuperCoinResource3D>(w, "Coin", nullptr);
    coin->DenyRewardSize = 4;
    coin->RewardResource = w.Dollar();
    int removed = 0;
    coin->OnRemove.Subscribe([&] { ++removed; });
    // Taken before the coin goes, because the raw pointer must not be used to ask whether it still
    // exists.
    Ref<GameObject> coinObject(&coin->gameObject());
    const int before = w.player->TotalCollectedMoneyCount;
    coin->GiveDenyReward(w.player);
    EXPECT_EQ(removed, 1);
    // The first of the four gifts arrives inside the call itself, and the next one with the
    // following frame.
    EXPECT_EQ(w.player->TotalCollectedMoneyCount, before + 1);
    w.Frames(1);
    EXPECT_FALSE(coinObject);
    EXPECT_EQ(w.player->TotalCollectedMoneyCount, before + 2);
    w.Seconds(1.0f);
    // A full second leaves time for far more gifts than four, so this also proves that the giving
    // stops at DenyRewardSize.
    EXPECT_EQ(w.player->TotalCollectedMoneyCount, before + 4);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 4);
}

TEST(SuperCoinResource3D, AcceptedCoinLeavesAfterItsDelay) {
    PlayerWorld w;
    auto* coin = MakeItem<SuperCoinResource3D>(w, "Coin", nullptr);
    coin->ApplyRewardSize = 100;
    coin->DestroyDelay = 2.0f;
    Ref<GameObject> coinObject(&coin->gameObject());
    coin->SpawnRewardResources(w.player);
    // 1.9 s lies just before the delay of 2 s and the next 0.2 s carry it to 2.1 s, so the two
    // checks enclose the moment of removal.
    w.Seconds(1.9f);
    EXPECT_TRUE(coinObject);
    w.Seconds(0.2f);
    EXPECT_FALSE(coinObject);
}

}  // namespace
