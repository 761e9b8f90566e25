// The game's custom analytics events, sent through the services' analytics group.
#pragma once
#include <string>

class AnalyticsEvents {
public:
    std::string UpgradeEventName = "upgrades";
    std::string CosmeticChoseEventName = "cosmetic_choice";
    std::string CashExchangeEventName = "cash_exchange";
    std::string WatchRVEventName = "rv_offered";
    std::string CatchThiefEventName = "rv_offered";

    // The one instance (event names as set up); never null.
    static AnalyticsEvents& Instance();

    void UpgradeEvent(const std::string& objectId, const std::string& objectType, const std::string& upgradeType,
                      const std::string& room, int price, int upgradeLevel);
    void CosmeticChoseEvent(bool isFemale);
    void CashExchangeEvent(const std::string& currencyIn, int amountIn, int cashOut, const std::string& room);
    void WatchRVEvent(const std::string& rewardId, bool accepted, const std::string& room);
    void CatchThiefEvent(int duration, int moneyEraned, bool rewardAccepted);
};
