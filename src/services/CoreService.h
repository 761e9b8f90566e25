// The core group of the publisher's services: information pop-ups and the connection check.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

// A pop-up stays open until the player closes it (the pop-up screen's button calls ClosePopUp);
// its close action runs then. Several open at once are closed oldest first.
class CoreService {
public:
    struct PopUp {
        std::string text;
        std::function<void()> onClosed;
    };
    // More open at once than this closes the oldest (its action runs): nothing piles up unseen.
    static constexpr std::size_t kMaxOpen = 8;
    static constexpr std::size_t kHistoryCapacity = 32;
    static constexpr const char* kNoConnectionText = "没有网络连接，请检查网络后再试。";

    // Without a body text the services' own no-connection text is shown.
    void ShowPopUpInfo(std::function<void()> onClosed, std::optional<std::string> body = std::nullopt);
    // True when the device is online; offline shows the blocking pop-up, whose close runs onClosed.
    bool CheckForConnectionToPlay(std::function<void()> onClosed);

    // The pop-up on show (the oldest open one); null when none is open.
    const PopUp* CurrentPopUp() const { return _open.empty() ? nullptr : &_open.front(); }
    std::size_t OpenPopUps() const { return _open.size(); }
    // Closes the pop-up on show and runs its close action; nothing when none is open.
    void ClosePopUp();
    // Texts of the latest pop-ups shown, oldest first.
    const std::deque<std::string>& PopUps() const { return _history; }
    // Every pop-up shown since the start.
    long long PopUpCount() const { return _count; }

private:
    std::deque<PopUp> _open;
    std::deque<std::string> _history;
    long long _count = 0;
};
