/*
 * Holds events between opening and closing, then passes each closed one to the log, the optional
 * file, the optional uploader and a short in-memory history. AddEventWithKey stores a copy under a
 * new key, and CloseEventWithKey takes it out again, so an event is sent at most once. The time is
 * taken at closing, not at opening.
 */
#include "services/AnalyticsService.h"
#include <nlohmann/json.hpp>
#include "persistence/DateTime.h"
#include "services/ServicesLog.h"

AnalyticsService::AnalyticsService() = default;
AnalyticsService::~AnalyticsService() = default;

int AnalyticsService::AddEventWithKey(const GenericEvent& event) {
    const int key = _nextKey++;
    _open[key] = event;
    // Keys only grow and the map is sorted by key, so begin() is the oldest open event. The 257th
    // open event pushes it out, and closing its key later does nothing.
    if (_open.size() > kMaxOpen) _open.erase(_open.begin());
    return key;
}

void AnalyticsService::CloseEventWithKey(int key) {
    auto it = _open.find(key);
    if (it == _open.end()) return;  // unknown or already closed: nothing to send
    // The event is moved out before the erase, which destroys the map's entry.
    SentEvent sent{DateTime::Now().ToIsoString(), std::move(it->second)};
    _open.erase(it);
    services_log::Info("Analytics: " + sent.event.EventName());
    ++_sentCount;
    if (_file || _uploader) {
        // Both outputs share this one line; the uploader parses it again, so it has to stay valid
        // JSON.
        const std::string line = ToJsonLine(sent);
        if (_file) _file->Append(line);
        if (_uploader) _uploader->Enqueue(line);
    }
    if (_recent.size() >= kRecentCapacity) _recent.pop_front();
    _recent.push_back(std::move(sent));
}

void AnalyticsService::SetOutputFolder(const std::filesystem::path& folder, std::uintmax_t maxFileBytes) {
    // A new AnalyticsFile does not know its size yet, so it measures a file already in the folder
    // before appending to it.
    if (folder.empty()) _file.reset();
    else _file = std::make_unique<AnalyticsFile>(folder / kFileName, maxFileBytes);
}

void AnalyticsService::SetUploader(std::unique_ptr<AnalyticsUploader> uploader) { _uploader = std::move(uploader); }

std::string AnalyticsService::ToJsonLine(const SentEvent& sent) {
    nlohmann::ordered_json j;
    j["time"] = sent.time;
    j["name"] = sent.event.EventName();
    // Created as an object explicitly: a default JSON value would be written as null, not {}, for
    // an event without strings. The same goes for ints and bools.
    nlohmann::ordered_json strings = nlohmann::ordered_json::object();
    for (const auto& [i, v] : sent.event.StringParams()) strings[std::to_string(i)] = v;
    nlohmann::ordered_json ints = nlohmann::ordered_json::object();
    for (const auto& [i, v] : sent.event.IntParams()) ints[std::to_string(i)] = v;
    nlohmann::ordered_json bools = nlohmann::ordered_json::object();
    for (const auto& [i, v] : sent.event.BoolParams()) bools[std::to_string(i)] = v;
    j["strings"] = std::move(strings);
    j["ints"] = std::move(ints);
    j["bools"] = std::move(bools);
    // Replacement characters rather than an exception for a text that is not UTF-8.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
