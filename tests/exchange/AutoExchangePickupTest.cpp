// Picked-up crypto exchanged at once (the auto-exchange bonus), at the rate of its room's bank.
#include <gtest/gtest.h>
#include "ExchangeWorld.h"
#include "player/Resource3D.h"
#include "production/Storage.h"

using namespace exchange_test;

namespace {

// A tray in the bank's room, emptied while picked-up crypto is exchanged at once.
struct AutoExchangeTray : ExchangeWorld {
    Storage* storage = nullptr;
    AutoExchangeTray() {
        room->banks = {bank};
        GameObject* go = scene.CreateGameObject("Storage");
        go->tag = "Storage";
        go->SetActive(false);
        storage = go->AddComponent<Storage>();
        storage->countRowsStorage = 4;
        storage->countColumnsStorage = 4;
        storage->sizeStorage = {2, 1, 2};
        storage->UpgradeSettings.StartCapacity = 40;
        go->SetActive(true);
        storage->SetData(nullptr);
        player->SetResourceAutoConvert(true);
    }
};

TEST(AutoExchangePickup, AnItemTurnsIntoDollarsOnlyWhenTheConversionGivesSome) {
    struct Case {
        const char* what;
        bool convertsToDollars;
        bool bankSells;  // the room's bank gives Bitcoin a rate
        int dollars, bitcoin;
    };
    const Case cases[] = {
        {"three coins at a rate of 10", true, true, 30, 0},
        // No kind to turn into: the coins are kept as they are.
        {"no convert kind", false, true, 0, 3},
        // A room whose bank gives nothing for the kind: kept too.
        {"no rate", true, false, 0, 3},
    };
    for (const Case& c : cases) {
        AutoExchangeTray w;
        if (!c.bankSells) w.room->banks.clear();
        w.storage->SpawnResources({ResourceCount(w.Bitcoin(), 3)}, w.room);
        for (StorableItem* stored : w.storage->Resources)
            dynamic_cast<Resource3D*>(stored)->ConvertResource = c.convertsToDollars ? w.Dollar() : nullptr;
        w.player->TakeFromStorage(w.storage);
        w.Seconds(2.0f);
        EXPECT_TRUE(w.storage->Resources.empty()) << c.what;
        EXPECT_EQ(w.player->GetCount(w.Dollar()), c.dollars) << c.what;
        EXPECT_EQ(w.player->GetCount(w.Bitcoin()), c.bitcoin) << c.what;
    }
}

}  // namespace
