// A door: the building whose purchase unlocks its room, with a rewarded offer when little of the price is missing.
#pragma once
#include "platform/Event.h"
#include "platform/Ref.h"
#include "world/Building.h"

class RewardPanel;

class Door : public Building {
public:
    // A door is bought once.
    Door() { MaxLevel = 1; }

    // Scene data.
    Ref<RewardPanel> _rewardPanel;
    // Largest share of the price, in percent, that may still be missing for the offer to show.
    float PercentToShowReward = 0.0f;
    // Index into the remote door prices.
    int ConfigIndex = 0;

    // The number of the room this door unlocks (set by the room).
    int Number() const { return _number; }
    void SetNumber(int number) { _number = number; }

    // The share of the level-0 price still unpaid, in percent.
    float MissingPercent();
    // The reward was earned: bought without paying the rest.
    void OpenDoor();
    void ShowInterstitial();

    void LoadConfig() override;
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }

protected:
    void NotEnoughMoneyHandler() override;
    void OnBuyHandler() override;
    void OnFirstBuy() override;

private:
    int _number = 0;
};
