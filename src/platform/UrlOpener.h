// Opens a link with whatever the platform offers (a browser, a mail client); only http, https and
// mailto addresses are ever handed over, and every attempt is remembered with its outcome.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

struct OpenedLink {
    std::string url;
    bool opened = false;
    // Why it was not opened (refused address, no opener, the opener's own error).
    std::string error;
};

class UrlOpener {
public:
    // The platform's opener: true when the link was handed over, else false with a reason.
    using Handler = std::function<bool(const std::string& url, std::string& error)>;
    static void SetHandler(Handler handler);
    static bool HasHandler();

    // True for http:// and https:// addresses with a host and for mailto: with something after
    // it; no blanks or control characters anywhere (they are percent-encoded by whoever builds one).
    static bool IsAllowed(const std::string& url, std::string& error);

    // Checks the address and hands it to the opener. A refused address, a missing opener or the
    // opener's failure is written to the log as a warning and returned as false.
    static bool Open(const std::string& url, std::string* error = nullptr);

    static constexpr std::size_t kRecentCapacity = 32;
    // The latest attempts, oldest first.
    static const std::deque<OpenedLink>& Recent();
    // No opener and no attempts (tests, a new run).
    static void Reset();
};
