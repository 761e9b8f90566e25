/*
 * Queues events in memory, mirrors them to a file and posts them in batches from one worker
 * thread. Enqueue wraps an event with an id, stores it and wakes Run; Run posts the oldest batch,
 * then removes it on success or waits a growing delay on failure. _mutex guards the queue, the
 * file and the status, and is released during a request so that Enqueue and GetStatus do not wait
 * for the network. The constructor starts the thread last, once everything it reads is set up.
 */
#include "services/AnalyticsUploader.h"
#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include "platform/HttpTransport.h"
#include "services/GameSettingsLoader.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A tag for this run's events: two runs never send the same id.
std::string SessionTag() {
    std::random_device device;
    std::uint64_t v = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                      static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
    return fmt::format("{:016x}", v);
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(Options options) : _options(std::move(options)) {
    // Zero would break both limits: a queue of 0 would drop each event as it arrives, and a batch
    // of 0 would make Run read _queue[n - 1] out of range.
    _options.maxQueued = std::max<std::size_t>(1, _options.maxQueued);
    _options.batchSize = std::max<std::size_t>(1, _options.batchSize);
    std::string error;
    _usable = GameSettingsLoader::IsAcceptedUrl(_options.url, error);
    if (_usable) {
        const std::size_t schemeEnd = _options.url.find("://") + 3;
        const std::size_t pathStart = _options.url.find_first_of("/?#", schemeEnd);
        _origin = Lower(_options.url.substr(0, schemeEnd - 3)) + "://" +
                  _options.url.substr(schemeEnd, pathStart - schemeEnd);
        _path = pathStart == std::string::npos ? "/" : _options.url.substr(pathStart);
        if (const std::size_t hash = _path.find('#'); hash != std::string::npos) _path.erase(hash);
        if (_path.empty() || _path[0] != '/') _path = "/" + _path;
    } else {
        _status.lastError = "analyticsUrl " + _options.url + ": " + error;
    }
    // What an earlier run could not send comes first; only the newest that fit are kept.
    std::ifstream in(_options.queueFile, std::ios::binary);
    std::string line;
    std::deque<std::string> loaded;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        // A line cut short by a crash does not parse and is skipped; the rewrite below then leaves
        // it out of the file.
        if (!j.is_object() || !j.contains("event")) continue;
        loaded.push_back(line);
        if (loaded.size() > _options.maxQueued) {
            loaded.pop_front();
            ++_status.dropped;
        }
    }
    // These numbers order the queue within this run only. The id the server sees is inside the
    // stored line, so an event sent again after a restart keeps it.
    for (std::string& l : loaded) _queue.push_back({_nextId++, std::move(l)});
    _fileLines = _queue.size();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        RewriteFileLocked();
    }
    _transport = std::make_unique<HttpTransport>(_origin, _options.timeoutSeconds);
    _thread = std::thread([this] { Run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    // _stopping is set before the request is broken off, so Run takes the failed post as a stop
    // and does not count a failure.
    _transport->Stop();
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void AnalyticsUploader::Enqueue(const std::string& eventJson) {
    static const std::string session = SessionTag();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The number is used up even when the text turns out not to be JSON and is dropped; gaps
        // do no harm, as Run only compares the numbers by order.
        const std::uint64_t id = _nextId++;
        nlohmann::json wrapped = {{"id", fmt::format("{}-{}", session, id)}};
        wrapped["event"] = nlohmann::json::parse(eventJson, nullptr, false);
        if (wrapped["event"].is_discarded()) return;
        std::string line = wrapped.dump();
        AppendFileLocked(line);
        _queue.push_back({id, std::move(line)});
        // The oldest event goes even if it is part of a request under way; Run allows for that
        // when the answer comes.
        while (_queue.size() > _options.maxQueued) {
            _queue.pop_front();
            ++_status.dropped;
        }
        // The file keeps appended lines until it holds twice what the queue may: then it is
        // written anew from the queue, so it stays bounded without a rewrite per event.
        if (_fileLines > 2 * _options.maxQueued) RewriteFileLocked();
    }
    _wake.notify_all();
}

AnalyticsUploader::Status AnalyticsUploader::GetStatus() const {
    std::lock_guard<std::mutex> lock(_mutex);
    Status s = _status;
    // The queue's length is filled in on the copy only; _status.queued itself is not kept up to
    // date.
    s.queued = _queue.size();
    return s;
}

// The caller holds _mutex. Only a line written and flushed is counted; after a failed write the
// event is still in memory and can be sent in this run.
void AnalyticsUploader::AppendFileLocked(const std::string& line) {
    if (_options.queueFile.empty()) return;
    std::ofstream out(_options.queueFile, std::ios::binary | std::ios::app);
    if (out && (out << line << '\n') && out.flush()) ++_fileLines;
}

// The caller holds _mutex. An empty queue removes the file instead of leaving an empty one.
void AnalyticsUploader::RewriteFileLocked() {
    if (_options.queueFile.empty()) return;
    std::error_code ec;
    if (_queue.empty()) {
        fs::remove(_options.queueFile, ec);
        _fileLines = 0;
        return;
    }
    // Writing beside the file and renaming afterwards keeps the old queue file whole if the write
    // fails or the program ends halfway.
    fs::path temp = _options.queueFile;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const Entry& e : _queue) out << e.line << '\n';
        if (!out.flush()) return;
    }
    fs::rename(temp, _options.queueFile, ec);
    if (!ec) _fileLines = _queue.size();
}

bool AnalyticsUploader::Post(const std::string& body, std::string& error) {
    if (!_transport->Post(_path, body, "application/json", error)) {
        if (error == "the request could not be sent") error = "the events could not be sent";
        return false;
    }
    return true;
}

void AnalyticsUploader::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stopping) {
        // Every wait is followed by a fresh look at all conditions, so a wake-up from Enqueue
        // during a retry delay just goes back to waiting. With an unusable address the thread
        // sleeps until it is told to stop.
        if (_queue.empty() || !_usable) {
            _wake.wait(lock);
            continue;
        }
        if (Clock::now() < _nextAttempt) {
            _wake.wait_until(lock, _nextAttempt);
            continue;
        }
        const std::size_t n = std::min(_options.batchSize, _queue.size());
        std::string body = "{\"events\":[";
        for (std::size_t i = 0; i < n; ++i) {
            if (i) body += ',';
            body += _queue[i].line;
        }
        body += "]}";
        const std::uint64_t lastId = _queue[n - 1].id;
        // The body is a copy of the lines, so the queue may change while the lock is off.
        lock.unlock();
        std::string error;
        const bool ok = Post(body, error);
        lock.lock();
        ++_status.attempts;
        if (ok) {
            // The queue may have dropped some of these meanwhile: remove by id, not by count.
            std::size_t removed = 0;
            // Say ids 1 to 50 are in the request and the queue drops 1 to 10 meanwhile: 11 to 50
            // are removed and sent rises by 40, as the other ten already count as dropped.
            while (!_queue.empty() && _queue.front().id <= lastId) {
                _queue.pop_front();
                ++removed;
            }
            _status.sent += static_cast<long long>(removed);
            _status.retryDelaySeconds = 0;
            _status.lastError.clear();
            _nextAttempt = Clock::now();
            // If the program ends after the server took the batch but before this rewrite, the
            // next run sends it again with the same ids.
            RewriteFileLocked();
        } else {
            if (_stopping) break;
            ++_status.failures;
            _status.lastError = error;
            // With the default options the delays run 1, 2, 4, 8, 16, 32 and then 60, since 64 is
            // over the limit. A success sets the delay back to 0.
            _status.retryDelaySeconds = _status.retryDelaySeconds <= 0
                                            ? _options.firstRetrySeconds
                                            : std::min(_options.maxRetrySeconds, _status.retryDelaySeconds * 2.0);
            _nextAttempt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(_status.retryDelaySeconds));
        }
    }
}
