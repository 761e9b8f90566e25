/*
 * Turns game happenings into GenericEvent records and hands them to the analytics service, opened
 * and closed in one go. Each method fills numbered slots, and Send passes the result on. The slots
 * are counted separately per type, so string 0 and int 0 can both be set in one event.
 */
#include "services/AnalyticsEvents.h"
#include "services/ServicesLog.h"
#include "services/Umbrella.h"

namespace {

// Adding only stores the event under a key; closing that key is what records and sends it, so both
// calls are needed.
void Send(const GenericEvent& event) {
    AnalyticsService& analytics = Umbrella::Analytics();
    analytics.CloseEventWithKey(analytics.AddEventWithKey(event));
}

}  // namespace

// Built on the first call and shared from then on; a changed event name therefore applies to all
// later events sent through it.
AnalyticsEvents& AnalyticsEvents::Instance() {
    static AnalyticsEvents instance;
    return instance;
}

// The JSON line carries slot numbers, not parameter names: strings "0" to "3" are object, type,
// upgrade and room, ints "0" and "1" are price and level. Renumbering a slot changes the meaning
// of the data for its readers.
void AnalyticsEvents::UpgradeEvent(const std::string& objectId, const std::string& objectType,
                                   const std::string& upgradeType, const std::string& room, int price,
                                   int upgradeLevel) {
    GenericEvent e;
    e.SetEventName(UpgradeEventName);
    e.SetStringParam(0, objectId);
    e.SetStringParam(1, objectType);
    e.SetStringParam(2, upgradeType);
    e.SetStringParam(3, room);
    e.SetIntParam(0, price);
    e.SetIntParam(1, upgradeLevel);
    Send(e);
}

void AnalyticsEvents::CosmeticChoseEvent(bool isFemale) {
    GenericEvent e;
    e.SetEventName(CosmeticChoseEventName);
    e.SetBoolParam(0, isFemale);
    Send(e);
    services_log::Error("Cosmetic chose event");
}

// The room is string 1 here but string 3 in UpgradeEvent; slot numbers have a meaning only within
// one event name.
void AnalyticsEvents::CashExchangeEvent(const std::string& currencyIn, int amountIn, int cashOut,
                                        const std::string& room) {
    GenericEvent e;
    e.SetEventName(CashExchangeEventName);
    e.SetStringParam(0, currencyIn);
    e.SetStringParam(1, room);
    e.SetIntParam(0, amountIn);
    e.SetIntParam(1, cashOut);
    Send(e);
}

void AnalyticsEvents::WatchRVEvent(const std::string& rewardId, bool accepted, const std::string& room) {
    GenericEvent e;
    e.SetEventName(WatchRVEventName);
    e.SetStringParam(0, rewardId);
    e.SetStringParam(1, room);
    e.SetBoolParam(0, accepted);
    Send(e);
}

void AnalyticsEvents::CatchThiefEvent(int duration, int moneyEraned, bool rewardAccepted) {
    GenericEvent e;
    e.SetEventName(CatchThiefEventName);
    e.SetIntParam(0, duration);
    e.SetIntParam(1, moneyEraned);
    e.SetBoolParam(0, rewardAccepted);
    Send(e);
}
