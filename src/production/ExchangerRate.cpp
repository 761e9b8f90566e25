/*
 * Holds what each resource kind is worth and looks it up for the exchange. Reads go through
 * CurrentRates, which returns the upgrade stage's list once there is a stage and the starting list
 * in UpgradeSettings before that. LoadConfig fills the starting list, and OnUpgradeHandler tells
 * the listeners after a level is gained.
 */
#include "production/ExchangerRate.h"
#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include "core/ListResources.h"
#include "core/Resource.h"
#include "upgrades/ProjectGameSettings.h"

const std::vector<ResourceExchangeRate>& ExchangerRate::CurrentRates() const {
    if (_currentStage) return _currentStage->ExchangeRates();
    return UpgradeSettings.ExchangeRates;
}

int ExchangerRate::GetcurrentExchangeRate(const Resource* resource) const {
    for (const ResourceExchangeRate& rate : CurrentRates())
        if (rate.resource == resource) return rate.exchangeRate;
    return 0;
}

std::vector<UpgradeDescription> ExchangerRate::GetUpgradeDescription() {
    std::vector<UpgradeDescription> lines;
    const auto& rates = CurrentRates();
    const auto& steps =
        _currentStage ? _currentStage->Settings().ExchangeRatesUpgradeSteps : UpgradeSettings.ExchangeRatesUpgradeSteps;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        std::string name = rates[i].resource ? rates[i].resource->name : std::string();
        // The unsigned char matters: toupper is undefined for negative values, which a plain char
        // can hold.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Steps pair with rates by position, and a rate without a step shows +0. A kind named Coin
        // with rate 5 and step 2 reads "COIN:", "5", "(+2)".
        const int step = i < steps.size() ? steps[i] : 0;
        lines.push_back(
            UpgradeDescription{name + ":", fmt::format("{0}", rates[i].exchangeRate), fmt::format("(+{0})", step)});
    }
    return lines;
}

void ExchangerRate::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    const auto& exchanger = settings->gameplaySettings.upgrades.exchanger;
    const auto& coins = settings->gameplaySettings.upgrades.coinsRate;
    exchanger.upgradeRatePrice.ApplyTo(UpgradeSettings);
    // The steps stay as the scene set them; their order matches these three entries.
    ListResources* table = ListResources::Instance();
    // Cleared first, so loading again does not double the list. A kind that cannot be looked up
    // still gets an entry with a null resource, which keeps the positions in line with the steps;
    // the exchange skips such entries.
    UpgradeSettings.ExchangeRates.clear();
    UpgradeSettings.ExchangeRates.emplace_back(table ? table->GetResource(CurrencyType::Exchange) : nullptr,
                                               coins.startBitcoinRate);
    UpgradeSettings.ExchangeRates.emplace_back(table ? table->GetResource(CurrencyType::Ethereum) : nullptr,
                                               coins.startEthereumRate);
    UpgradeSettings.ExchangeRates.emplace_back(table ? table->GetResource(CurrencyType::Dogecoin) : nullptr,
                                               coins.startDogeRate);
}

void ExchangerRate::Initialize() {
    UpgradableBase::Initialize();
    Data = std::make_shared<ExchangeRateData>(_level, _currentPrice);
}

void ExchangerRate::OnUpgradeHandler() {
    // The base step runs first, so the actions see the state it leaves.
    UpgradableBase::OnUpgradeHandler();
    // A copy: an action may add further actions while the list runs.
    const auto actions = OnUpgrade;
    for (const auto& action : actions)
        if (action) action();
}
