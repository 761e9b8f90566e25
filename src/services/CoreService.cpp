/*
 * Answers the connection check from a stored flag. Offline, it records and logs the pop-up text
 * and runs onClosed before returning, so callers must expect the callback inside their own call.
 */
#include "services/CoreService.h"
#include "services/ServicesLog.h"

void CoreService::ShowPopUpInfo(const std::function<void()>& onClosed, std::optional<std::string> body) {
    const std::string text = body ? *body : std::string(kNoConnectionText);
    _popUps.push_back(text);
    services_log::Info("Pop-up: " + text);
    if (onClosed) onClosed();
}

bool CoreService::CheckForConnectionToPlay(const std::function<void()>& onClosed) {
    if (_online) return true;
    ShowPopUpInfo(onClosed);
    return false;
}
