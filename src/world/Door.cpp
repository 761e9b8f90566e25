#include "world/Door.h"
#include "screens/PanelBase.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"

float Door::MissingPercent() {
    if (UpgradeStages.empty()) SetupFirstStage();
    const int full = UpgradeStages.front()->PriceNext();
    if (full <= 0) return 0.0f;
    return static_cast<float>(CurrentPrice()) / static_cast<float>(full) * 100.0f;
}

void Door::NotEnoughMoneyHandler() {
    // Short by more than the allowed share: nothing shows and the rest stays as the price.
    if (PercentToShowReward >= MissingPercent()) OnShowRewardOffer.Invoke();
}

void Door::OpenDoor() {
    // A free level runs no OnFirstBuy, so the advertisement is asked for here.
    FreeUpgrade();
    ShowInterstitial();
}

void Door::ShowInterstitial() {
    if (_number == 1) Umbrella::Ads().ShowInterstitialAd("purchase_door_one", nullptr);
    else if (_number == 2) Umbrella::Ads().ShowInterstitialAd("purchase_door_two", nullptr);
}

void Door::OnBuyHandler() {
    Building::OnBuyHandler();
    if (PanelBase* panel = _rewardPanel.Get()) panel->Hide();
}

void Door::OnFirstBuy() { ShowInterstitial(); }

void Door::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    UpgradeSettings.StartPrice =
        settings->gameplaySettings.upgrades.PurchaseRoomPriceAt(ConfigIndex, UpgradeSettings.StartPrice);
}
