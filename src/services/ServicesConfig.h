// What services.json in the data folder says about the local services: the analytics server,
// the privacy page and how the ad network behaves. Every value is checked; a wrong one is named
// in a warning and the default stays.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "services/AdsService.h"

struct ServicesConfig {
    static constexpr const char* kFileName = "services.json";
    static constexpr double kMaxAdSeconds = 120.0;

    // Empty: events stay on this machine.
    std::string analyticsUrl;
    // Empty: the built-in address.
    std::string privacyPolicyUrl;
    AdNetworkSettings ads;

    // A missing file gives the defaults without a warning.
    static ServicesConfig Load(const std::filesystem::path& dataDir, std::vector<std::string>& warnings);
    // Parses a document's text (label names it in warnings).
    static ServicesConfig Parse(const std::string& text, const std::string& label, std::vector<std::string>& warnings);

    // The services use it from now on: analytics and activations are written into dataDir,
    // the uploader starts when an address is given, the ad network and the privacy link take
    // their values.
    void Apply(const std::filesystem::path& dataDir) const;
};
