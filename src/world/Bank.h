// A bank: the building that houses a room's exchanger, with the exchanger's upgrade pad and its reward.
#pragma once
#include <functional>
#include <vector>
#include "platform/Ref.h"
#include "world/Building.h"

class Chunk;
class ExchangeModule;
class PlayerController;
class Resource;
class UpgradeScreen;

class Bank : public Building {
public:
    // Scene data.
    ExchangeModule* exchangeModule = nullptr;
    // 0 takes the first room's purchase price, anything else the second room's.
    int ConfigIndex = 0;
    int MinRewardSize = 100;

    // Remote settings.
    float RewardMultiplier = 1.0f;

    // Called by the room at start-up.
    void Init(PlayerController* player, UpgradeScreen* upgradeScreen, Chunk* currentChunk);
    int GetExchangeRate(const Resource* resource) const;
    void SetOnUpgradeActions(std::function<void()> onUpgradeSpeed, std::function<void()> onUpgradeRates);
    // Free levels handed over by another bank: they run none of the upgrade actions.
    void FreeUpgradeSpeed();
    void FreeUpgradeRates();
    // Reads the price of the next rate upgrade whenever it is called.
    std::function<int()> GetExchangeRateUpgradePrice() const;
    // The money the upgrade screen offers: the next rate upgrade's price scaled, at least MinRewardSize.
    int RewardSize() const;
    // After each rate upgrade: the screen's offer with the new reward size.
    void UpdateUpgradeScreenReward();
    // The screen with the exchanger's speed and rates and the money reward.
    void ShowUpgradeScreen() override;

    void LoadConfig() override;
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }
};
