// Sends analytics events to a collecting server in batches, from a queue kept on disk: what could
// not be sent (no network, a server that is down, slow or failing) waits there, across runs, and
// is tried again later and later. Delivery is at least once: each event carries its "id".
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class HttpTransport;

class AnalyticsUploader {
public:
    struct Options {
        std::string url;  // http:// or https://
        std::filesystem::path queueFile;
        std::size_t maxQueued = 2000;
        std::size_t batchSize = 50;
        double firstRetrySeconds = 1.0;
        double maxRetrySeconds = 60.0;
        double timeoutSeconds = 2.0;
    };
    struct Status {
        std::size_t queued = 0;
        long long sent = 0;
        long long dropped = 0;
        long long attempts = 0;
        long long failures = 0;
        double retryDelaySeconds = 0;
        std::string lastError;
    };

    // Reads what an earlier run left in the queue file and starts sending. An address that is
    // not http(s) sends nothing (the events stay queued) and says why in Status.
    explicit AnalyticsUploader(Options options);
    // Stops at once, also in the middle of a request: what was not sent stays in the file.
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // One event as a JSON object text; the oldest is dropped when the queue is full.
    void Enqueue(const std::string& eventJson);
    Status GetStatus() const;
    const Options& options() const { return _options; }

private:
    struct Entry {
        std::uint64_t id;
        std::string line;
    };
    void Run();
    bool Post(const std::string& body, std::string& error);
    void RewriteFileLocked();
    void AppendFileLocked(const std::string& line);

    Options _options;
    std::string _origin;
    std::string _path;
    bool _usable = false;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Entry> _queue;
    std::uint64_t _nextId = 1;
    std::size_t _fileLines = 0;
    Status _status;
    std::chrono::steady_clock::time_point _nextAttempt{};
    bool _stopping = false;
    std::unique_ptr<HttpTransport> _transport;
    std::thread _thread;
};
