// The name a reward panel's choices are reported under.
#pragma once
#include <string>

struct AnalyticsRewardData {
    std::string _analyticsId;
    const std::string& AnalyticsId() const { return _analyticsId; }
};
