// The core group of the publisher's services: information pop-ups and the connection check.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Local back-end: pop-ups are logged and close at once; the connection state is set by the caller.
class CoreService {
public:
    // Without a body text the services' own no-connection text is shown.
    void ShowPopUpInfo(const std::function<void()>& onClosed, std::optional<std::string> body = std::nullopt);
    // True when online; offline shows the blocking pop-up, whose close runs onClosed.
    bool CheckForConnectionToPlay(const std::function<void()>& onClosed);

    void SetOnline(bool online) { _online = online; }
    bool IsOnline() const { return _online; }
    // Texts of the pop-ups shown, in order.
    const std::vector<std::string>& PopUps() const { return _popUps; }

    static constexpr const char* kNoConnectionText =
        "No internet connection. Please check your connection and try again.";

private:
    bool _online = true;
    std::vector<std::string> _popUps;
};
