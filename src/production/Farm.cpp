/*
 * Sets up a farm's producers, prices and upgrade screen, and runs its timed boost. SetReadyBoost
 * with a callback places an offer, and stepping on the pad opens the reward window. From there
 * ActivateBoost speeds the producers up until its timer runs out, or ShowInterstitial leads to
 * DenyBoost. Both ways end in DeactivateBoost, which calls OnBoostEnd so that the next offer can
 * be planned. BoostIsAvaible tells whether an offer stands, _isCanReadyBoost whether it may be
 * shown.
 */
#include "production/Farm.h"
#include <algorithm>
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "production/GenerateResourceModule.h"
#include "production/OfflineResourceGenerator.h"
#include "production/Storage.h"
#include "production/SupercoinGenerator.h"
#include "player/PlayerController.h"
#include "production/UpgradeScreen.h"
#include "screens/PanelBase.h"
#include "screens/RewardPanel.h"
#include "services/AdController.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Bank.h"
#include "world/Chunk.h"

Farm::~Farm() {
    _boostEnd.Kill();
    _timerFill.Kill();
}

std::vector<StorableItem*> Farm::Resources() const {
    std::vector<StorableItem*> all;
    for (GenerateResourceModule* m : generateResourceModules)
        if (m && m->storage) all.insert(all.end(), m->storage->Resources.begin(), m->storage->Resources.end());
    return all;
}

// Each entry names a kind with a count of 0, and a kind made by two producers is listed twice.
std::vector<ResourceCount> Farm::GetResourceCountsForDisplay() const {
    std::vector<ResourceCount> counts;
    for (GenerateResourceModule* m : generateResourceModules)
        if (m) counts.emplace_back(m->GeneratingResource(), 0);
    return counts;
}

// Only the first producer's price counts. A price of 1000 with a multiplier of 1.5 gives 1500,
// unless MinRewardSize is higher; fractions are cut off.
int Farm::RewardSize() const {
    // A farm needs at least one producer; without one the reward is the floor.
    const int price = generateResourceModules.empty() || !generateResourceModules.front()
                          ? 0
                          : generateResourceModules.front()->CurrentPrice();
    return std::max(MinRewardSize, static_cast<int>(RewardMultiplier * static_cast<float>(price)));
}

void Farm::Init(UpgradeScreen* upgradeScreen, Chunk* currentChunk, RewardPanel* rewardPanel) {
    RewardWindow = Ref<RewardPanel>(rewardPanel);
    SetChunk(currentChunk);
    // Passed as a function and not as a value, because the level can rise after setup.
    auto bought = [this] { return CurrentLevel() > 0; };
    Ref<Farm> self(this);
    for (GenerateResourceModule* m : generateResourceModules) {
        if (!m) continue;
        m->Init(this, bought);
        if (Data) m->SetStartValue(*Data);
        // The reward follows a producer's price, so the screen is refreshed after each producer
        // upgrade.
        m->OnUpgrade = [self] {
            if (Farm* f = self.Get()) f->UpdateUpgradeScreenReward();
        };
    }
    if (offlineResourceGenerator) offlineResourceGenerator->Init(this, bought);
    InitSupercoinGenerator(currentChunk);
    SetUpgradeScreen(upgradeScreen);
    // Restored as bought before the room set the farm up: its boost pad works already.
    if (IsActive()) InitBoost();
}

// The price comes from the first Bank in the room's list. Without a room or a bank the generator
// is given an empty function.
void Farm::InitSupercoinGenerator(Chunk* chunk) {
    if (!_supercoinGenerator) return;
    std::function<int()> price;
    if (chunk)
        for (Building* b : chunk->banks)
            if (auto* bank = dynamic_cast<Bank*>(b)) {
                price = bank->GetExchangeRateUpgradePrice();
                break;
            }
    _supercoinGenerator->Init(
        this, [this] { return CurrentLevel() > 0; }, std::move(price));
}

void Farm::SetActiveSuperCoin(bool isActive) {
    if (_supercoinGenerator) _supercoinGenerator->SetActiveSuperCoin(isActive);
}

void Farm::ShowUpgradeScreen() {
    if (UpgradeScreen* screen = GetUpgradeScreen())
        screen->Show(UpgradableComponents(), RewardSize(), AnalyticsSettings.AnalyticsRoomId());
}

void Farm::UpdateUpgradeScreenReward() {
    if (UpgradeScreen* screen = GetUpgradeScreen()) screen->UpdateReward(RewardSize(), UpgradableComponents(), "");
}

void Farm::InitBoost() {
    BuyTrigger* pad = BoostTrigger.Get();
    // Both Init and OnBuyHandler lead here, and the flag keeps the pad from being subscribed
    // twice, which would open the window twice per step. A missing pad leaves the flag unset, so a
    // later call can still wire it.
    if (!pad || _boostWired) return;
    _boostWired = true;
    Ref<Farm> self(this);
    pad->OnEnterPlayer.Subscribe([self](IBuyer* buyer) {
        Farm* farm = self.Get();
        if (!farm || !farm->BoostIsAvaible) return;
        if (RewardPanel* window = farm->RewardWindow.Get())
            window->Show(
                [self] {
                    if (Farm* f = self.Get()) f->ActivateBoost(f->BoostDuration, f->SpawnTimeDecrease);
                },
                [self] {
                    if (Farm* f = self.Get()) f->ShowInterstitial();
                },
                "", "", true, true, farm->AnalyticsSettings.AnalyticsRoomId());
        // Only a PlayerController is halted; other buyers keep moving.
        if (auto* player = dynamic_cast<PlayerController*>(buyer)) player->StopMove();
    });
    pad->OnExitPlayer.Subscribe([self](IBuyer*) {
        Farm* farm = self.Get();
        // Once the boost is accepted or denied the offer is gone, and leaving the pad no longer
        // touches the window.
        if (!farm || !farm->BoostIsAvaible) return;
        if (RewardPanel* window = farm->RewardWindow.Get()) window->Hide();
    });
}

void Farm::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    const auto& gameplay = settings->gameplaySettings;
    BoostDuration = gameplay.rewardVideos.miningBoost.BoostMiningSeconds();
    SpawnTimeDecrease = gameplay.rewardVideos.miningBoost.BoostMiningDecrease();
    RewardMultiplier = gameplay.rewardVideos.rewardMultiplier;

    // Out-of-range indices keep the scene's prices and periods.
    Chunk* chunk = CurrentChunk();
    // A farm without a room reads the entry of room 0.
    const auto* room = gameplay.upgrades.RoomAt(chunk ? chunk->ConfigIndex() : 0);
    // The boost values above are already set at this point, so they apply even to a farm without
    // an entry of its own.
    if (!room || _configIndex < 0 || _configIndex >= static_cast<int>(room->cryptofarms.size())) return;
    const auto& farm = room->cryptofarms[static_cast<std::size_t>(_configIndex)];
    UpgradeSettings.StartPrice = farm.purchasePcPrice;
    for (GenerateResourceModule* m : generateResourceModules)
        if (m)
            m->SetConfig(farm.upgradePowerPrice.stageIncrease, farm.upgradePowerPrice.startStep,
                         farm.upgradePowerPrice.startUpgradePrice, farm.upgradePowerPrice.stepUpgradeIncrease,
                         farm.startUpgradePower, farm.defaultUpgradePower);
    if (_storage)
        _storage->SetConfig(farm.upgradeCapacityPrice.stageIncrease, farm.upgradeCapacityPrice.startStep,
                            farm.upgradeCapacityPrice.startUpgradePrice, farm.upgradeCapacityPrice.stepUpgradeIncrease,
                            farm.startUpgradeCapacity, farm.defaultUpgradeCapacity);
}

// Listeners of OnOpenFarm come last: by then the producers have been started and the pad is wired.
void Farm::OnBuyHandler() {
    Building::OnBuyHandler();
    for (GenerateResourceModule* m : generateResourceModules)
        if (m) m->StartGenerate();
    InitBoost();
    OnOpenFarm.Invoke(GetResourceCountsForDisplay());
}

void Farm::SetReadyBoost(std::function<void()> onBoostEnd) {
    // A refused call changes nothing. BoostsController then reads BoostIsAvaible to learn whether
    // it has to try again.
    if (!_isCanReadyBoost) return;
    BoostIsAvaible = true;
    SetReadyBoost();
    OnBoostEnd = std::move(onBoostEnd);
}

// Lifts the hold. Indicator and pad appear only if an offer stands, so one hidden by
// SetNotReadyBoost comes back here.
void Farm::SetReadyBoost() {
    _isCanReadyBoost = true;
    if (!BoostIsAvaible) return;
    if (PanelBase* p = BoostIndicatorImage.Get()) p->Show();
    if (BuyTrigger* pad = BoostTrigger.Get()) pad->Activate();
}

// Hides the offer without ending it: BoostIsAvaible and the stored callback are kept for the next
// SetReadyBoost.
void Farm::SetNotReadyBoost() {
    _isCanReadyBoost = false;
    if (PanelBase* p = BoostIndicatorImage.Get()) p->Hide();
    if (BuyTrigger* pad = BoostTrigger.Get()) pad->Deactivate();
}

void Farm::ActivateBoost(float boostDuration, float spawnTimeDecrease) {
    OnActivateBoost.Invoke();
    for (GenerateResourceModule* m : generateResourceModules) {
        if (!m) continue;
        // Set before generation is started again, so that the start already finds the new value.
        m->SetSpawnTimeDecrease(spawnTimeDecrease);
        m->StartGenerate();
    }
    // From here on the pad handlers ignore the player, and SetReadyBoost no longer shows this
    // offer.
    BoostIsAvaible = false;
    if (PanelBase* p = BoostIndicatorImage.Get()) p->Hide();
    SetupTimerImage(boostDuration);
    // Each boost keeps its own end: a second boost does not move the first one's end.
    Sequence end = Tweens::Sequence();
    end.AppendInterval(boostDuration).AppendCallback([this] { DeactivateBoost(); }).SetLink(*this);
    _boostEnd = end;
    if (RewardPanel* window = RewardWindow.Get()) window->Hide();
    if (BuyTrigger* pad = BoostTrigger.Get()) pad->Deactivate();
}

void Farm::SetupTimerImage(float boostDuration) {
    if (PanelBase* p = TimerIndicatorImage.Get()) p->Show();
    Image* fill = TimerFillImage.Get();
    if (!fill) return;
    fill->fillAmount = 1.0f;
    // An earlier countdown has to stop, or two tweens would write to the same fill.
    _timerFill.Kill();
    // The tween is linked to the image and holds it by Ref, since the image may be destroyed
    // before the countdown ends.
    Ref<Image> target(fill);
    _timerFill = Tweens::DOFillAmount([target] { return target ? target->fillAmount : 0.0f; },
                                      [target](float v) {
                                          if (target) target->fillAmount = v;
                                      },
                                      0.0f, boostDuration);
    _timerFill.SetLink(*fill);
}

// Runs when a boost ends and also when an offer is denied. In the second case no boost was started
// from that offer, and a decrease of 0 simply leaves the normal pace.
void Farm::DeactivateBoost() {
    OnDeactivateBoost.Invoke();
    for (GenerateResourceModule* m : generateResourceModules) {
        if (!m) continue;
        m->SetSpawnTimeDecrease(0.0f);
        m->StartGenerate();
    }
    if (PanelBase* p = BoostIndicatorImage.Get()) p->Hide();
    if (PanelBase* p = TimerIndicatorImage.Get()) p->Hide();
    // Called last, so the wait for the next offer begins when producers and indicators are back to
    // normal.
    if (OnBoostEnd) OnBoostEnd();
}

void Farm::ShowInterstitial() {
    Ref<Farm> self(this);
    auto deny = [self] {
        if (Farm* farm = self.Get()) farm->DenyBoost();
    };
    // The same function serves all three callbacks, so whichever one the ad reports, the offer is
    // closed.
    AdController::ShowInterstitialAd("rv_miningBoost_lose_it", deny, deny, deny);
}

void Farm::DenyBoost() {
    // Cleared before DeactivateBoost runs the end callback, which therefore finds no offer
    // standing.
    BoostIsAvaible = false;
    DeactivateBoost();
    if (RewardPanel* window = RewardWindow.Get()) window->Hide();
    if (BuyTrigger* pad = BoostTrigger.Get()) pad->Deactivate();
}
