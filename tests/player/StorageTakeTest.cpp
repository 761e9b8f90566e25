// Emptying a storage: one item per frame while the stack has room, 0.3 s between looks at an empty one.
#include <gtest/gtest.h>
#include "PlayerFixture.h"
#include "player/JointStackColumn.h"
#include "player/TriggerModule.h"
#include "platform/physics/BoxCollider.h"
#include "production/Storage.h"

namespace {

struct StorageWorld : PlayerWorld {
    Storage* storage = nullptr;
    StorageWorld() {
        GameObject* go = scene.CreateGameObject("Storage");
        go->tag = "Storage";
        go->SetActive(false);
        storage = go->AddComponent<Storage>();
        storage->countRowsStorage = 4;
        storage->countColumnsStorage = 4;
        storage->sizeStorage = {2, 1, 2};
        storage->spaceY = 0.2f;
        storage->UpgradeSettings.StartCapacity = 40;
        go->SetActive(true);
        storage->SetData(nullptr);
    }
    void Fill(Resource* kind, int n) { storage->SpawnResources({ResourceCount(kind, n)}, room); }
    int Stored() const { return static_cast<int>(storage->Resources.size()); }
};

TEST(TakeFromStorage, OneItemPerFrameAndEachLandsInTheWallet) {
    StorageWorld w;
    w.Fill(w.Bitcoin(), 6);
    w.Fill(w.Ethereum(), 6);
    w.player->TakeFromStorage(w.storage);
    // The first item goes at once, then one per frame.
    EXPECT_EQ(w.Stored(), 11);
    for (int frame = 1; frame <= 11; ++frame) {
        w.Frames(1);
        EXPECT_EQ(w.Stored(), 11 - frame) << "frame " << frame;
    }
    EXPECT_TRUE(w.player->IsTakingFromStorage());
    w.Seconds(1.0f);
    EXPECT_EQ(w.player->GetCount(w.Bitcoin()), 6);
    EXPECT_EQ(w.player->GetCount(w.Ethereum()), 6);
    w.player->StopTakeFromStorage();
    EXPECT_FALSE(w.player->IsTakingFromStorage());
}

TEST(TakeFromStorage, AnEmptyStorageIsLookedAtEveryThreeTenthsOfASecond) {
    StorageWorld w;
    w.player->TakeFromStorage(w.storage);
    w.Frames(1);
    w.Fill(w.Bitcoin(), 1);
    // 0.3 s after the first look is frame 9; until then the item lies where it is.
    w.Frames(7);
    EXPECT_EQ(w.Stored(), 1);
    w.Frames(2);
    EXPECT_EQ(w.Stored(), 0);
}

TEST(TakeFromStorage, AFullStackTakesNothingButKeepsLooking) {
    StorageWorld w;
    w.Fill(w.Bitcoin(), 25);
    w.player->TakeFromStorage(w.storage);
    w.Seconds(2.0f);
    // The crypto column holds the stack limit of 20.
    EXPECT_EQ(w.Stored(), 5);
    EXPECT_EQ(w.player->GetCount(w.Bitcoin()), 20);
    EXPECT_TRUE(w.player->IsTakingFromStorage());
}

TEST(TakeFromStorage, SwitchingToCashRainLeavesTheStorage) {
    StorageWorld w;
    w.Fill(w.Bitcoin(), 10);
    // Standing in the zone as the trigger reports it.
    auto* zone = w.storage->gameObject().AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({2, 2, 2});
    w.player->transform().SetPosition(w.storage->transform().position());
    w.Frames(2);
    ASSERT_TRUE(w.player->triggerModule->IsInStorage());
    ASSERT_TRUE(w.player->IsTakingFromStorage());
    w.player->SetActiveCashRainState(true);
    EXPECT_FALSE(w.player->IsTakingFromStorage());
    EXPECT_FALSE(w.player->triggerModule->IsInStorage());
    const int left = w.Stored();
    w.Frames(5);
    EXPECT_EQ(w.Stored(), left);
}

}  // namespace
