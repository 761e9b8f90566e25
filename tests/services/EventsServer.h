// A collecting server for the analytics tests: 127.0.0.1, an ephemeral port, its own thread;
// answers POST /events with the status and delay the test sets and keeps what it received.
#pragma once
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// Shared between the test's thread and the server's own threads: the mutex guards the answer
// settings and the records, and the stop flag is atomic because the waiting loop reads it without
// the lock.
class EventsServer {
public:
    using Clock = std::chrono::steady_clock;

    EventsServer() {
        _server.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            int status, delayMs;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                // Copied so that the lock can be released before the wait. Holding it would block
                // Answer and every reader for the whole delay.
                status = _status;
                delayMs = _delayMs;
                _attempts.push_back(Clock::now());
            }
            // Sleeps in steps of 10 ms, so Stop can cut a long delay short.
            for (int waited = 0; waited < delayMs && !_stopping; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard<std::mutex> lock(_mutex);
            // Only accepted bodies are kept, whereas every arrival counts as an attempt.
            if (status >= 200 && status < 300) _bodies.push_back(req.body);
            res.status = status;
            res.set_content("{}", "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so Url is valid once the constructor
        // returns. The wait below makes sure that requests and Stop meet a running server.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~EventsServer() { Stop(); }

    void Answer(int status, int delayMs = 0) {
        std::lock_guard<std::mutex> lock(_mutex);
        _status = status;
        _delayMs = delayMs;
    }
    void Stop() {
        // The flag is raised first to release delayed answers, then the server stops, then the
        // thread is joined. A second call finds nothing to join, so the destructor may follow an
        // explicit Stop.
        _stopping = true;
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/events"; }

    // Every event accepted so far, in arrival order, as the uploader wrapped it ({"id", "event"}).
    std::vector<nlohmann::json> Events() const {
        // Builds a fresh copy under the lock, so the caller can read it while further requests
        // arrive.
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<nlohmann::json> out;
        for (const std::string& b : _bodies) {
            const nlohmann::json body = nlohmann::json::parse(b);
            for (const nlohmann::json& e : body["events"]) out.push_back(e);
        }
        return out;
    }
    std::vector<std::size_t> BatchSizes() const {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::size_t> out;
        for (const std::string& b : _bodies) out.push_back(nlohmann::json::parse(b)["events"].size());
        return out;
    }
    // Times are taken on arrival, before any delay, and so show the sender's own pacing.
    std::vector<Clock::time_point> Attempts() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _attempts;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    int _status = 200;
    int _delayMs = 0;
    std::vector<std::string> _bodies;
    std::vector<Clock::time_point> _attempts;
    std::atomic<bool> _stopping{false};
};
