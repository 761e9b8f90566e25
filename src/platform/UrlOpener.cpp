/*
 * Checks a link, hands it to an installed handler and records the outcome. Open runs IsAllowed
 * first, so the handler sees just the addresses that pass; refusal, a missing handler and the
 * handler's own failure all end in the same record and log step. Handler and history share one
 * process-wide state, which Reset clears.
 */
#include "platform/UrlOpener.h"
#include <algorithm>
#include <cctype>
#include "platform/Log.h"

namespace {

struct State {
    UrlOpener::Handler handler;
    std::deque<OpenedLink> recent;
};

// Built on first use, so a handler can be installed even during static initialization elsewhere.
State& S() {
    static State s;
    return s;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void Remember(const std::string& url, bool opened, const std::string& error) {
    auto& recent = S().recent;
    // Dropping the oldest before adding keeps the history at kRecentCapacity entries.
    if (recent.size() >= UrlOpener::kRecentCapacity) recent.pop_front();
    recent.push_back({url, opened, error});
}

}  // namespace

void UrlOpener::SetHandler(Handler handler) { S().handler = std::move(handler); }
bool UrlOpener::HasHandler() { return static_cast<bool>(S().handler); }
const std::deque<OpenedLink>& UrlOpener::Recent() { return S().recent; }

void UrlOpener::Reset() {
    S().handler = nullptr;
    S().recent.clear();
}

bool UrlOpener::IsAllowed(const std::string& url, std::string& error) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            error = "the address contains blanks or control characters";
            return false;
        }
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        error = "the address has no scheme";
        return false;
    }
    // Schemes ignore case, so "HTTPS" is compared as "https".
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme == "mailto") {
        if (colon + 1 >= url.size()) {
            error = "the mail address is empty";
            return false;
        }
        return true;
    }
    if (scheme != "http" && scheme != "https") {
        error = "scheme \"" + scheme + "\" is not opened (only http, https and mailto)";
        return false;
    }
    if (url.compare(colon, 3, "://") != 0) {
        error = "the address has no host";
        return false;
    }
    const std::size_t hostStart = colon + 3;
    // The host ends at the first slash, question mark or hash, or at the end of the text. An "@"
    // later in the path or query is therefore accepted.
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string host =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty()) {
        error = "the address has no host";
        return false;
    }
    if (host.find('@') != std::string::npos) {
        error = "user names in the address are not accepted";
        return false;
    }
    return true;
}

bool UrlOpener::Open(const std::string& url, std::string* errorOut) {
    std::string error;
    bool opened = false;
    if (!IsAllowed(url, error)) {
        // The address itself may be what is wrong with it: shown only up to a sane length.
        error = "not opened: " + error;
    } else if (!S().handler) {
        error = "no link opener on this platform";
    } else {
        opened = S().handler(url, error);
        // Keeps the handler's own reason when it gave one, so a failure is not recorded without a
        // text.
        if (!opened && error.empty()) error = "the platform could not open it";
    }
    Remember(url, opened, opened ? std::string() : error);
    if (!opened) Log::Notice(LogLevel::Warning, "link " + url.substr(0, 200) + ": " + error);
    else Log::Write(LogLevel::Info, "link opened: " + url.substr(0, 200));
    if (errorOut) *errorOut = error;
    return opened;
}
