// A crypto farm: a building whose producers fill its storage, with a mining boost and offline production.
#pragma once
#include <functional>
#include <vector>
#include "core/ResourceCount.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "world/Building.h"

class Chunk;
class GenerateResourceModule;
class Image;
class OfflineResourceGenerator;
class PanelBase;
class RewardPanel;
class StorableItem;
class Storage;
class SupercoinGenerator;
class UpgradeScreen;

class Farm : public Building {
public:
    ~Farm() override;

    // Scene data.
    Storage* _storage = nullptr;
    std::vector<GenerateResourceModule*> generateResourceModules;
    OfflineResourceGenerator* offlineResourceGenerator = nullptr;
    ::SupercoinGenerator* _supercoinGenerator = nullptr;
    Ref<PanelBase> BoostIndicatorImage;
    Ref<PanelBase> TimerIndicatorImage;
    Ref<Image> TimerFillImage;
    Ref<BuyTrigger> BoostTrigger;
    int _configIndex = 0;
    int MinRewardSize = 100;

    // Remote settings.
    float SpawnTimeDecrease = 0.0f;
    float BoostDuration = 0.0f;
    float RewardMultiplier = 1.0f;

    bool BoostIsAvaible = false;
    // The mining boost's offer (set by Init).
    Ref<RewardPanel> RewardWindow;
    // Told when an offered boost ends, used or refused.
    std::function<void()> OnBoostEnd;

    // Raised when the farm is bought or restored as bought, with one entry per produced kind.
    Event<std::vector<ResourceCount>> OnOpenFarm;
    Event<> OnActivateBoost;
    Event<> OnDeactivateBoost;

    int ConfigIndex() const { return _configIndex; }
    ::SupercoinGenerator* SupercoinGenerator() const { return _supercoinGenerator; }
    bool IsCanReadyBoost() const { return _isCanReadyBoost; }
    // Every live producer's stored items, in producer order.
    std::vector<StorableItem*> Resources() const;
    std::vector<ResourceCount> GetResourceCountsForDisplay() const;
    // What the upgrade screen's reward offers: at least MinRewardSize.
    int RewardSize() const;

    // Called once by the room with the canvas's farm screen and mining-boost panel.
    void Init(UpgradeScreen* upgradeScreen, Chunk* currentChunk, RewardPanel* rewardPanel);
    // The screen with every producer and the storage, and the money reward.
    void ShowUpgradeScreen() override;
    // After each producer upgrade: the offer with the new reward size.
    void UpdateUpgradeScreenReward();
    void LoadConfig() override;
    // The special-coin generator works for the farm once bought, priced by the room's first bank.
    void InitSupercoinGenerator(Chunk* chunk);
    // Shows or hides the special coin on show, if any.
    void SetActiveSuperCoin(bool isActive);
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }

    // Mining boost.
    void SetReadyBoost(std::function<void()> onBoostEnd);
    void SetReadyBoost();
    void SetNotReadyBoost();
    void ActivateBoost(float boostDuration, float spawnTimeDecrease);
    void DeactivateBoost();
    void DenyBoost();
    // The refused offer's advertisement; whatever it reports, the boost is denied after it.
    void ShowInterstitial();
    void SetupTimerImage(float boostDuration);
    // The boost pad: stepping on it while a boost is offered shows the offer, leaving hides it.
    void InitBoost();

protected:
    void OnBuyHandler() override;

private:
    bool _isCanReadyBoost = true;
    bool _boostWired = false;
    Sequence _boostEnd;
    Tween _timerFill;
};
