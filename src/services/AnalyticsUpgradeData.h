// Identifiers of an upgradable object in the upgrade report.
#pragma once
#include <string>

// Holds the four texts that label an upgrade report. The getters return references to the fields,
// so they follow later changes and are valid only while the struct lives.
struct AnalyticsUpgradeData {
    std::string _analyticsObjectId;
    std::string _analyticsObjectType;
    std::string _analyticsUpgradeType;
    std::string _analyticsRoomId;

    const std::string& AnalyticsObjectId() const { return _analyticsObjectId; }
    const std::string& AnalyticsObjectType() const { return _analyticsObjectType; }
    const std::string& AnalyticsUpgradeType() const { return _analyticsUpgradeType; }
    const std::string& AnalyticsRoomId() const { return _analyticsRoomId; }
};
