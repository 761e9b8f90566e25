/*
 * Runs the coin's offer from pad to removal. Init stores the price and room and subscribes to the
 * pad; stepping on fills the buyer's progress, and a full progress opens the panel. Accepting goes
 * to SpawnRewardResources and a delayed removal. Declining goes through an interstitial to
 * GiveDenyReward, which starts the small payout and removes the coin.
 */
#include "player/SuperCoinResource3D.h"
#include <algorithm>
#include "core/Resource.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "services/AdsService.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/BuyTrigger.h"

namespace {

// Gives the declined coin's units one per frame; runs on the player, so it outlives the coin.
Routine GiveOnePerFrame(Ref<PlayerController> player, Resource* kind, int count, glm::vec3 at, Chunk* room) {
    for (int i = 0; i < count; ++i) {
        // Looked up again each frame, because the player may vanish between two units; the payout
        // then ends.
        PlayerController* p = player.Get();
        if (!p || !kind) co_return;
        if (auto* item = kind->SpawnResource<Resource3D>(p->transform(), room)) {
            // Spawned under the player, the unit is detached and put where the coin stood before
            // it is added to the stack.
            item->transform().SetParent(nullptr, true);
            item->transform().SetPosition(at);
            p->AddResource(item, StackType::Main, nullptr);
        }
        co_await NextFrame();
    }
}

}  // namespace

// The pad's handlers hold a bare pointer to this coin, so they must be unsubscribed before it
// goes.
SuperCoinResource3D::~SuperCoinResource3D() {
    if (BuyTrigger* t = Trigger.Get()) {
        if (_enterId) t->OnEnterPlayer.Unsubscribe(_enterId);
        if (_exitId) t->OnExitPlayer.Unsubscribe(_exitId);
    }
}

void SuperCoinResource3D::Init(int exchangeRateUpgradePrice, int roomId) {
    _exchangeRateUpgradePrice = exchangeRateUpgradePrice;
    _roomId = roomId;
    LoadConfig();
    if (BuyTrigger* t = Trigger.Get()) {
        // A repeated Init replaces the old subscriptions, so one step on the pad is handled once.
        // An id of 0 means not subscribed.
        if (_enterId) t->OnEnterPlayer.Unsubscribe(_enterId);
        if (_exitId) t->OnExitPlayer.Unsubscribe(_exitId);
        _enterId = t->OnEnterPlayer.Subscribe([this](IBuyer* b) { StepOn(b); });
        _exitId = t->OnExitPlayer.Subscribe([this](IBuyer* b) { StepOff(b); });
    }
}

void SuperCoinResource3D::LoadConfig() {
    if (ProjectGameSettings* s = ProjectServerInterface::GetGameSettings())
        RewardMultiplier = s->gameplaySettings.rewardVideos.specialCoinsRoom1.rewardMultiplier;
}

// Drops the fraction and never goes below MinRewardSize. With multiplier 0.5 and minimum 100,
// price 300 gives 150, while price 100 gives 50 and is raised to 100.
int SuperCoinResource3D::RewardFor(int exchangeRateUpgradePrice) const {
    return std::max(MinRewardSize, static_cast<int>(RewardMultiplier * static_cast<float>(exchangeRateUpgradePrice)));
}

void SuperCoinResource3D::SetCam(bool on) {
    if (GameObject* c = Cam.Get()) c->SetActive(on);
}

void SuperCoinResource3D::StepOn(IBuyer* buyer) {
    auto* player = dynamic_cast<PlayerController*>(buyer);
    if (!buyer) return;
    // The progress and panel callbacks may run after the coin is gone, so they reach it through a
    // Ref.
    Ref<SuperCoinResource3D> self(this);
    buyer->FillProgress(
        [self, player] {
            SuperCoinResource3D* coin = self.Get();
            if (!coin) return;
            coin->ApplyRewardSize = coin->RewardFor(coin->_exchangeRateUpgradePrice);
            if (coin->RewardWindow)
                coin->RewardWindow(
                    player,
                    [self, player] {
                        if (self) self->SpawnRewardResources(player);
                    },
                    [self, player] {
                        if (self) self->ShowInterstitial(player);
                    },
                    coin->ApplyRewardSize, coin->_roomId);
            coin->SetCam(true);
        },
        nullptr);
}

void SuperCoinResource3D::StepOff(IBuyer* buyer) {
    if (buyer) buyer->EmptyProgress();
    SetCam(false);
}

void SuperCoinResource3D::SpawnRewardResources(PlayerController*) {
    SetCam(false);
    // With no reward the coin goes at once; otherwise it stays for DestroyDelay seconds.
    if (ApplyRewardSize <= 0) Destroy();
    else DestroyWithDelay(DestroyDelay);
}

void SuperCoinResource3D::ShowInterstitial(PlayerController* player) {
    Ref<SuperCoinResource3D> self(this);
    Ref<PlayerController> who(player);
    Umbrella::Ads().ShowInterstitialAd("rv_extraCoin_lose_it", [self, who] {
        if (self) self->GiveDenyReward(who.Get());
    });
}

void SuperCoinResource3D::GiveDenyReward(PlayerController* player) {
    // The routine gets the coin's position by value and is started before Destroy, so the payout
    // doesn't depend on the coin any more.
    if (DenyRewardSize > 0 && player && RewardResource)
        player->StartRoutine(GiveOnePerFrame(Ref<PlayerController>(player), RewardResource, DenyRewardSize,
                                             transform().position(), ChunkSpawnedIn));
    Destroy();
}

void SuperCoinResource3D::DestroyWithDelay(float delay) {
    Sequence later = Tweens::Sequence();
    // The callback uses this directly, so the sequence is linked to the coin and ends with it.
    later.AppendInterval(delay).AppendCallback([this] { Destroy(); }).SetLink(*this);
}

void SuperCoinResource3D::Destroy() {
    // A delayed removal and a direct one can both arrive; the flag lets only the first raise
    // OnRemove.
    if (_removed) return;
    _removed = true;
    Resource3D::Destroy();
    OnRemove.Invoke();
}
