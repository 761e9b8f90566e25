// A settings server for tests: 127.0.0.1, an ephemeral port, its own thread.
#pragma once
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>

// Serves whatever the test sets at /settings.json.
class SettingsServer {
public:
    // The port is bound before the thread starts, so Url() is right from then on. The constructor
    // returns only once the server is running, and a test can fetch at once.
    SettingsServer() {
        _server.Get("/settings.json", [this](const httplib::Request&, httplib::Response& res) {
            std::string body;
            int status;
            int delayMs;
            {
                // The answer is copied under the lock and the lock released before the delay, so
                // Serve() can set the next answer while a slow one is pending.
                std::lock_guard<std::mutex> lock(_mutex);
                body = _body;
                status = _status;
                delayMs = _delayMs;
            }
            // Waiting in steps of 10 ms lets Stop() cut a delay short; otherwise joining could
            // take the full 4000 ms of the slow-server test.
            for (int waited = 0; waited < delayMs && !_stopping; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ++requests;
            res.status = status;
            res.set_content(body, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SettingsServer() { Stop(); }

    void Serve(std::string body, int status = 200, int delayMs = 0) {
        std::lock_guard<std::mutex> lock(_mutex);
        _body = std::move(body);
        _status = status;
        _delayMs = delayMs;
    }
    // The flag is set first to release a waiting handler, then the server is stopped and the
    // thread joined. The joinable() check lets the destructor follow an explicit Stop().
    void Stop() {
        _stopping = true;
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/settings.json"; }

    std::atomic<int> requests{0};

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::string _body = "{}";
    int _status = 200;
    int _delayMs = 0;
    std::atomic<bool> _stopping{false};
};
