/*
 * Reads the configuration of the local services and hands it to them. Load reads the file, Parse
 * starts from the defaults and replaces a value only when the document's own passes its check, and
 * Apply passes the result to ads, the privacy link, analytics and social. A bad entry costs only
 * itself, unless the whole document or its ads part has the wrong shape.
 */
#include "services/ServicesConfig.h"
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include "platform/UrlOpener.h"
#include "services/FeedbackLinks.h"
#include "services/GameSettingsLoader.h"
#include "services/Umbrella.h"

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kMaxBytes = 64 * 1024;

// out must hold the default on entry: it changes only on success, and the warnings print it as the
// value that stays. A missing key returns false without a warning.
bool ReadNumber(const nlohmann::json& ads, const char* key, double lo, double hi, float& out, const std::string& label,
                std::vector<std::string>& warnings) {
    if (!ads.contains(key)) return false;
    const nlohmann::json& v = ads[key];
    if (!v.is_number()) {
        warnings.push_back(
            fmt::format("{}: ads.{}: wrong type: expected a number; the default {} stays", label, key, out));
        return false;
    }
    const double d = v.get<double>();
    // Both limits are inclusive, so a fillRate of 1 passes and 1.5 is refused. The negated form
    // also refuses NaN, for which both comparisons are false.
    if (!(d >= lo && d <= hi)) {
        warnings.push_back(
            fmt::format("{}: ads.{}: {} is outside {} to {}; the default {} stays", label, key, d, lo, hi, out));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}
}  // namespace

ServicesConfig ServicesConfig::Parse(const std::string& text, const std::string& label,
                                     std::vector<std::string>& warnings) {
    ServicesConfig config;
    // The last argument turns exceptions off; malformed text gives a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        warnings.push_back(label + ": not a valid document; the local services use their defaults");
        return config;
    }
    if (doc.contains("analyticsUrl")) {
        // An empty string is accepted and means no upload, as Apply shows; other strings must pass
        // the loader's address check.
        std::string error;
        const nlohmann::json& v = doc["analyticsUrl"];
        if (!v.is_string())
            warnings.push_back(label + ": analyticsUrl: wrong type: expected a string; events stay local");
        else if (!v.get<std::string>().empty() && !GameSettingsLoader::IsAcceptedUrl(v.get<std::string>(), error))
            warnings.push_back(fmt::format("{}: analyticsUrl: {}; events stay local", label, error));
        else config.analyticsUrl = v.get<std::string>();
    }
    if (doc.contains("privacyPolicyUrl")) {
        std::string error;
        const nlohmann::json& v = doc["privacyPolicyUrl"];
        if (!v.is_string()) warnings.push_back(label + ": privacyPolicyUrl: wrong type: expected a string");
        else if (!UrlOpener::IsAllowed(v.get<std::string>(), error))
            warnings.push_back(fmt::format("{}: privacyPolicyUrl: {}; the built-in address stays", label, error));
        else config.privacyPolicyUrl = v.get<std::string>();
    }
    if (doc.contains("ads")) {
        const nlohmann::json& ads = doc["ads"];
        if (!ads.is_object()) {
            warnings.push_back(label + ": ads: wrong type: expected an object; the ad network keeps its defaults");
            // The ads part is read last, so returning here loses nothing and keeps the addresses
            // taken above.
            return config;
        }
        ReadNumber(ads, "rewardedSeconds", 0.0, kMaxAdSeconds, config.ads.rewardedSeconds, label, warnings);
        ReadNumber(ads, "interstitialSeconds", 0.0, kMaxAdSeconds, config.ads.interstitialSeconds, label, warnings);
        ReadNumber(ads, "fillRate", 0.0, 1.0, config.ads.fillRate, label, warnings);
        if (ads.contains("connection")) {
            const nlohmann::json& v = ads["connection"];
            // The text "auto" is valid too and leaves the member at its default, without a
            // warning.
            if (v.is_boolean()) config.ads.connection = v.get<bool>();
            else if (!(v.is_string() && v.get<std::string>() == "auto"))
                warnings.push_back(label + ": ads.connection: expected true, false or \"auto\"; it follows the device");
        }
        // Makes a misspelt key such as "fillrate" visible. A newly supported key has to be added
        // to this list as well, or it would be reported as unused.
        for (const auto& [key, value] : ads.items())
            if (key != "rewardedSeconds" && key != "interstitialSeconds" && key != "fillRate" && key != "connection")
                warnings.push_back(fmt::format("{}: ads.{}: unknown key, not used", label, key));
    }
    return config;
}

ServicesConfig ServicesConfig::Load(const fs::path& dataDir, std::vector<std::string>& warnings) {
    const fs::path path = dataDir / kFileName;
    std::error_code ec;
    // A missing file is a normal case: defaults, and no warning.
    if (!fs::exists(path, ec)) return {};
    const std::string label = "services configuration " + path.string();
    if (fs::file_size(path, ec) > kMaxBytes) {
        warnings.push_back(
            fmt::format("{}: larger than {} bytes; the local services use their defaults", label, kMaxBytes));
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying through rdbuf does not change the state of in, so this catches a file that could not
    // be opened. An empty file goes on to Parse, which reports it as not valid.
    if (!in && !in.eof()) {
        warnings.push_back(label + ": cannot be read; the local services use their defaults");
        return {};
    }
    return Parse(text.str(), label, warnings);
}

void ServicesConfig::Apply(const fs::path& dataDir) const {
    Umbrella::Ads().SetSettings(ads);
    FeedbackLinks::SetPrivacyPolicyUrl(privacyPolicyUrl);
    AnalyticsService& analytics = Umbrella::Analytics();
    analytics.SetOutputFolder(dataDir);
    Umbrella::Social().SetOutputFolder(dataDir);
    if (analyticsUrl.empty()) {
        // With no address a null uploader is passed, rather than leaving the analytics service's
        // uploader unmentioned.
        analytics.SetUploader(nullptr);
        return;
    }
    AnalyticsUploader::Options options;
    options.url = analyticsUrl;
    // The queue file shares the data folder with the output set above.
    options.queueFile = dataDir / AnalyticsService::kQueueFileName;
    analytics.SetUploader(std::make_unique<AnalyticsUploader>(options));
}
