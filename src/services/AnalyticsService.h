// The analytics group of the publisher's services. A closed event is kept among the latest ones,
// appended as one JSON line to analytics.jsonl in the data folder (once a folder is set) and,
// when an uploader is set, queued for the collecting server.
#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include "services/AnalyticsFile.h"
#include "services/AnalyticsUploader.h"
#include "services/GenericEvent.h"

class AnalyticsService {
public:
    struct SentEvent {
        std::string time;  // the game's clock, ISO 8601
        GenericEvent event;
    };
    static constexpr std::size_t kRecentCapacity = 64;
    // Events added and never closed are forgotten past this many, oldest first.
    static constexpr std::size_t kMaxOpen = 256;
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kQueueFileName = "analytics_queue.jsonl";

    AnalyticsService();
    ~AnalyticsService();

    // Opens an event and returns its key.
    int AddEventWithKey(const GenericEvent& event);
    // Completes the event; it leaves for the back end. An unknown or closed key does nothing.
    void CloseEventWithKey(int key);

    // Events are written to analytics.jsonl in this folder from now on; empty keeps them in memory.
    void SetOutputFolder(const std::filesystem::path& folder,
                         std::uintmax_t maxFileBytes = AnalyticsFile::kDefaultMaxBytes);
    void SetUploader(std::unique_ptr<AnalyticsUploader> uploader);
    AnalyticsUploader* Uploader() const { return _uploader.get(); }
    const AnalyticsFile* File() const { return _file.get(); }

    // The latest closed events, oldest first, and how many were closed in all.
    const std::deque<SentEvent>& Recent() const { return _recent; }
    long long SentCount() const { return _sentCount; }

    // {"time": …, "name": …, "strings": {"0": …}, "ints": {…}, "bools": {…}} on one line.
    static std::string ToJsonLine(const SentEvent& sent);

private:
    int _nextKey = 1;
    std::map<int, GenericEvent> _open;
    std::deque<SentEvent> _recent;
    long long _sentCount = 0;
    std::unique_ptr<AnalyticsFile> _file;
    std::unique_ptr<AnalyticsUploader> _uploader;
};
