#include "services/CoreService.h"
#include "services/ServicesLog.h"

void CoreService::ShowPopUpInfo(std::function<void()> onClosed, std::optional<std::string> body) {
    const std::string text = body ? *body : std::string(kNoConnectionText);
    _popUps.push_back(text);
    services_log::Info("Pop-up: " + text);
    if (onClosed) onClosed();
}

bool CoreService::CheckForConnectionToPlay(std::function<void()> onClosed) {
    if (_online) return true;
    ShowPopUpInfo(std::move(onClosed));
    return false;
}
