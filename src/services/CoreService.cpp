#include "services/CoreService.h"
#include "platform/NetworkReachability.h"
#include "services/ServicesLog.h"

void CoreService::ShowPopUpInfo(std::function<void()> onClosed, std::optional<std::string> body) {
    std::string text = body ? std::move(*body) : std::string(kNoConnectionText);
    services_log::Info("Pop-up: " + text);
    ++_count;
    if (_history.size() >= kHistoryCapacity) _history.pop_front();
    _history.push_back(text);
    _open.push_back({std::move(text), std::move(onClosed)});
    if (_open.size() > kMaxOpen) ClosePopUp();
}

bool CoreService::CheckForConnectionToPlay(std::function<void()> onClosed) {
    if (NetworkReachability::IsReachable()) return true;
    ShowPopUpInfo(std::move(onClosed));
    return false;
}

void CoreService::ClosePopUp() {
    if (_open.empty()) return;
    // Taken off first: its action may open the next pop-up.
    std::function<void()> action = std::move(_open.front().onClosed);
    _open.pop_front();
    if (action) action();
}
