// Whether the device has a network: some interface other than loopback is up with an address.
// Scripts and tests pin the answer; the game asks through IsReachable only.
#pragma once
#include <optional>

class NetworkReachability {
public:
    // Asks the system's interfaces now.
    static bool HasInterfaceUp();
    // The pinned answer when there is one, else HasInterfaceUp().
    static bool IsReachable();
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();
};
