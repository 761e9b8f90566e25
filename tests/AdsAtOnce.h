// Local services for tests that are not about advertisements: every ad ends as soon as it
// starts, the device and the ad network are online.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/NetworkReachability.h"
#include "services/Umbrella.h"

inline void AnswerAdsAtOnce() {
    AdNetworkSettings settings;
    settings.rewardedSeconds = 0;
    settings.interstitialSeconds = 0;
    settings.connection = true;
    Umbrella::Ads().SetSettings(settings);
    NetworkReachability::SetOverride(true);
}

// "interstitial LOCATION" / "reward LOCATION" for every request after the first `after` ones.
inline std::vector<std::string> AdRequestsSince(std::int64_t after, AdKind kind) {
    std::vector<std::string> out;
    for (const AdsService::Request& r : Umbrella::Ads().Requests())
        if (r.serial > after && r.kind == kind)
            out.push_back(std::string(kind == AdKind::Interstitial ? "interstitial " : "reward ") + r.location);
    return out;
}
