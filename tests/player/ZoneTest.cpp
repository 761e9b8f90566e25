// The player's two trigger zones: rooms entered, and bonus items collected during the cash rain.
#include <gtest/gtest.h>
#include "PlayerFixture.h"
#include "platform/physics/BoxCollider.h"
#include "player/BonusResource.h"
#include "player/CashRainTriggerModule.h"
#include "player/JointStackColumn.h"
#include "player/TriggerModule.h"

namespace {

// Both tests work through real overlaps: they place trigger boxes at the player, or the player in
// a box, and let frames pass instead of calling the handlers. LooseItem supplies the pickups, and
// its bonus flag changes only the component type, so any difference in what is collected comes
// from that type.
Resource3D* LooseItem(PlayerWorld& w, Resource* kind, glm::vec3 at, bool bonus) {
    GameObject* go = w.scene.CreateGameObject("Item");
    // Inactive until the tag, collider and resource are in place, so no trigger can meet a
    // half-built item.
    go->SetActive(false);
    go->tag = "Resource";
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({0.5f, 0.5f, 0.5f});
    Resource3D* item = bonus ? go->AddComponent<BonusResource>() : go->AddComponent<Resource3D>();
    item->Init(kind, w.room);
    item->selfTriggerCollider = box;
    go->SetActive(true);
    return item;
}

TEST(CashRainTriggerModule, CollectsOnlyBonusItemsIntoTheCashRainStack) {
    PlayerWorld w;
    w.player->SetActiveCashRainState(true);
    // This swaps which trigger object is active, as the next two checks show; the state call
    // before it is separate, and both are undone below.
    w.player->SetActiveCashRainTrigger(true);
    EXPECT_FALSE(w.player->triggerModule->gameObject().activeSelf());
    EXPECT_TRUE(w.player->cashRainTriggerModule->gameObject().activeSelf());
    const glm::vec3 p = w.player->transform().position() + glm::vec3(0.5f, 1, 0);
    LooseItem(w, w.Dollar(), p, true);
    LooseItem(w, w.Dollar(), p + glm::vec3(-1, 0, 0), true);
    // The plain item lies about 0.7 from the player's axis and the bonus ones 0.5, all at height
    // 1, so it is left out for its type.
    LooseItem(w, w.Dollar(), p + glm::vec3(0, 0, 0.5f), false);
    w.Seconds(1.0f);
    EXPECT_EQ(w.player->CashRainResourceCount(), 2);
    EXPECT_EQ(w.player->cashRainStackModule->Columns.front()->ItemsCount(), 2);
    // Cash-rain pickups are counted apart, so the normal wallet stays at 0.
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 0);
    // Back to normal play: the cash-rain pile is dropped and its wallet zeroed.
    w.player->SetActiveCashRainTrigger(false);
    w.player->SetActiveCashRainState(false);
    w.player->ClearCashRainStack();
    EXPECT_EQ(w.player->CashRainResourceCount(), 0);
    EXPECT_TRUE(w.player->triggerModule->gameObject().activeSelf());
}

TEST(BasePlayerTrigger, EnteringARoomRemembersItForTheNextStart) {
    PlayerWorld w;
    GameObject* second = w.scene.CreateGameObject("Room2");
    auto* room2 = second->AddComponent<Chunk>();
    // The 1 is the room's index, the value expected in lastChunkIndex at the end.
    room2->Init(nullptr, nullptr, 1, {}, false);
    // The tagged zone has no Chunk of its own; the room sits on its parent.
    GameObject* zone = w.scene.CreateGameObject("Room2Zone", &second->transform());
    zone->tag = "Chunk";
    zone->transform().SetPosition({20, 0, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({6, 4, 6});
    // The box covers x from 17 to 23 and the player started at x = 2, so this move is a fresh
    // entry. The frames after it let physics report it.
    w.player->transform().SetPosition({20, 0, 0});
    w.Frames(2);
    EXPECT_EQ(w.player->Data->lastChunkIndex, 1);
}

}  // namespace
