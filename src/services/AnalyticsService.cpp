#include "services/AnalyticsService.h"
#include "services/ServicesLog.h"

int AnalyticsService::AddEventWithKey(const GenericEvent& event) {
    const int key = _nextKey++;
    _open[key] = event;
    return key;
}

void AnalyticsService::CloseEventWithKey(int key) {
    auto it = _open.find(key);
    if (it == _open.end()) return;  // unknown or already closed: nothing to send
    services_log::Info("Analytics: " + it->second.EventName());
    _sent.push_back(std::move(it->second));
    _open.erase(it);
}
