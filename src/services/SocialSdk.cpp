/*
 * Records activations in a bounded list, a running total and, when there is one, a file. Init has
 * to come first, because ActivateApp drops calls made before it.
 */
#include "services/SocialSdk.h"
#include <nlohmann/json.hpp>
#include "persistence/DateTime.h"
#include "services/ServicesLog.h"

void SocialSdk::Init(std::function<void()> onInitComplete) {
    _initialized = true;
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    if (!_initialized) return;
    const std::string time = DateTime::Now().ToIsoString();
    ++_count;
    // Dropping the oldest first keeps at most 16 times, while _count goes on.
    if (_recent.size() >= kRecentCapacity) _recent.pop_front();
    _recent.push_back(time);
    services_log::Info("Social: app activated");
    if (_file) _file->Append(nlohmann::json{{"time", time}, {"name", "app_activate"}}.dump());
}

void SocialSdk::SetOutputFolder(const std::filesystem::path& folder) {
    if (folder.empty()) _file.reset();
    else _file = std::make_unique<AnalyticsFile>(folder / kFileName);
}
