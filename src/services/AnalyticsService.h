// The analytics group of the publisher's services, with a local back-end that keeps what was sent.
#pragma once
#include <map>
#include <vector>
#include "services/GenericEvent.h"

class AnalyticsService {
public:
    // Opens an event and returns its key.
    int AddEventWithKey(const GenericEvent& event);
    // Completes the event; it leaves for the back end (here: the sent list and the log).
    void CloseEventWithKey(int key);

    const std::vector<GenericEvent>& SentEvents() const { return _sent; }

private:
    int _nextKey = 1;
    std::map<int, GenericEvent> _open;
    std::vector<GenericEvent> _sent;
};
