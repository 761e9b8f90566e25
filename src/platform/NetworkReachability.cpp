/*
 * Answers from the pinned value if one is set, otherwise by asking the browser or walking the
 * system's interface list on each call, with nothing cached.
 */
#include "platform/NetworkReachability.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The browser knows whether it is online; the page has no interfaces to ask.
EM_JS(int, coinstack_browser_online, (), { return navigator.onLine ? 1 : 0; });
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace {
std::optional<bool>& Pinned() {
    static std::optional<bool> pinned;
    return pinned;
}
}  // namespace

bool NetworkReachability::HasInterfaceUp() {
#ifdef __EMSCRIPTEN__
    return coinstack_browser_online() != 0;
#else
    ifaddrs* list = nullptr;
    // A failed query counts as offline.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An interface can be listed without an address, so this check must precede reading the
        // family.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
#endif
}

// Tests whether a pin exists, not its value: a pinned false returns false without asking the
// system.
bool NetworkReachability::IsReachable() { return Pinned() ? *Pinned() : HasInterfaceUp(); }
void NetworkReachability::SetOverride(std::optional<bool> reachable) { Pinned() = reachable; }
std::optional<bool> NetworkReachability::Override() { return Pinned(); }
