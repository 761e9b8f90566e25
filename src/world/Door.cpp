/*
 * Works out what share of the door's price is missing and, when it is small enough, offers the
 * door for a reward. NotEnoughMoneyHandler compares MissingPercent with PercentToShowReward and
 * shows the panel, whose reward callback runs OpenDoor. A first paid purchase reaches
 * ShowInterstitial through OnFirstBuy instead, and OnBuyHandler takes down an offer that is still
 * open.
 */
#include "world/Door.h"
#include "screens/RewardPanel.h"
#include "services/AdController.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"

float Door::MissingPercent() {
    if (UpgradeStages.empty()) SetupFirstStage();
    const int full = UpgradeStages.front()->PriceNext();
    // A price of zero has nothing missing, and dividing by it is avoided. With a full price of 200
    // and 30 left to pay, the result is 15.
    if (full <= 0) return 0.0f;
    return static_cast<float>(CurrentPrice()) / static_cast<float>(full) * 100.0f;
}

void Door::NotEnoughMoneyHandler() {
    // Short by more than the allowed share: nothing shows and the rest stays as the price.
    if (PercentToShowReward < MissingPercent()) return;
    RewardPanel* panel = _rewardPanel.Get();
    if (!panel) return;
    // The callback runs later, so it holds a Ref and does nothing if the door is gone by then.
    Ref<Door> self(this);
    panel->Show(
        [self] {
            if (Door* d = self.Get()) d->OpenDoor();
        },
        nullptr, "", "", true, true, AnalyticsSettings.AnalyticsRoomId());
}

void Door::OpenDoor() {
    // A free level runs no OnFirstBuy, so the advertisement is asked for here.
    FreeUpgrade();
    ShowInterstitial();
}

void Door::ShowInterstitial() {
    // Other numbers, including the initial 0 of a door with no room set, request no advertisement.
    if (_number == 1) AdController::ShowInterstitialAd("purchase_door_one", nullptr, nullptr, nullptr);
    else if (_number == 2) AdController::ShowInterstitialAd("purchase_door_two", nullptr, nullptr, nullptr);
}

void Door::OnBuyHandler() {
    Building::OnBuyHandler();
    if (RewardPanel* panel = _rewardPanel.Get()) panel->Hide();
}

void Door::OnFirstBuy() { ShowInterstitial(); }

void Door::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    UpgradeSettings.StartPrice =
        settings->gameplaySettings.upgrades.PurchaseRoomPriceAt(ConfigIndex, UpgradeSettings.StartPrice);
}
