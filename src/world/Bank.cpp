/*
 * Connects a bank building to its exchanger and works out the money reward its upgrade screen
 * offers. Init makes the links: OnBuy activates the exchanger, and a rate upgrade sends a fresh
 * reward to the screen. The reward follows the price of the next rate upgrade, read anew at each
 * request. Without an exchanger the upgrade calls do nothing and rates and prices are 0.
 */
#include "world/Bank.h"
#include <algorithm>
#include "production/ExchangeModule.h"
#include "production/ExchangerRate.h"
#include "production/UpgradeScreen.h"
#include "upgrades/ProjectGameSettings.h"

void Bank::Init(PlayerController* player, UpgradeScreen* upgradeScreen, Chunk* currentChunk) {
    // Room and screen are set before the exchanger check, so a bank without an exchanger still has
    // both.
    SetChunk(currentChunk);
    SetUpgradeScreen(upgradeScreen);
    ExchangeModule* exchanger = exchangeModule;
    if (!exchanger) return;
    exchanger->Init(player, Data, this);
    Ref<ExchangeModule> module(exchanger);
    // OnBuy is raised again by later upgrades and loaded levels, so Activate must tolerate
    // repeated calls.
    OnBuy.Subscribe([module] {
        if (ExchangeModule* m = module.Get()) m->Activate();
    });
    // Restored as bought before the room set the bank up: the counter works already.
    if (IsActive()) exchanger->Activate();
    if (ExchangerRate* rate = exchanger->ExchangeRate()) {
        Ref<Bank> self(this);
        rate->OnUpgrade.push_back([self] {
            if (Bank* b = self.Get()) b->UpdateUpgradeScreenReward();
        });
    }
}

int Bank::GetExchangeRate(const Resource* resource) const {
    return exchangeModule ? exchangeModule->GetcurrentExchangeRate(resource) : 0;
}

void Bank::SetOnUpgradeActions(std::function<void()> onUpgradeSpeed, std::function<void()> onUpgradeRates) {
    if (exchangeModule) exchangeModule->SetOnUpgradeActions(std::move(onUpgradeSpeed), std::move(onUpgradeRates));
}

void Bank::FreeUpgradeSpeed() {
    if (exchangeModule) exchangeModule->FreeUpgrade();
}

void Bank::FreeUpgradeRates() {
    if (exchangeModule)
        if (ExchangerRate* rate = exchangeModule->ExchangeRate()) rate->FreeUpgrade();
}

std::function<int()> Bank::GetExchangeRateUpgradePrice() const {
    // The returned function captures the module's Ref and not the bank, so it does not depend on
    // the bank staying alive.
    Ref<ExchangeModule> module(exchangeModule);
    return [module] {
        ExchangeModule* m = module.Get();
        ExchangerRate* rate = m ? m->ExchangeRate() : nullptr;
        return rate ? rate->CurrentPrice() : 0;
    };
}

int Bank::RewardSize() const {
    const int price = GetExchangeRateUpgradePrice()();
    // With a multiplier of 0.5, a price of 250 gives 125, while a price of 100 gives 50, which is
    // raised to the default minimum of 100. Fractions are cut off.
    return std::max(MinRewardSize, static_cast<int>(RewardMultiplier * static_cast<float>(price)));
}

void Bank::ShowUpgradeScreen() {
    if (UpgradeScreen* screen = GetUpgradeScreen())
        screen->Show(UpgradableComponents(), RewardSize(), AnalyticsSettings.AnalyticsRoomId());
}

void Bank::UpdateUpgradeScreenReward() {
    if (UpgradeScreen* screen = GetUpgradeScreen()) screen->UpdateReward(RewardSize(), UpgradableComponents(), "");
}

void Bank::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    // Without settings the multiplier and start price keep their present values.
    if (!settings) return;
    RewardMultiplier = settings->gameplaySettings.rewardVideos.rewardMultiplier;
    UpgradeSettings.StartPrice = settings->gameplaySettings.upgrades.exchanger.PurchasePriceForBank(ConfigIndex);
}
