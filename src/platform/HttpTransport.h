// The game's few HTTP requests: the settings document and the analytics batches. On the desktop
// they travel over cpp-httplib (with TLS); in a browser the page's own XMLHttpRequest carries them.
#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

class HttpTransport {
public:
    // origin is "scheme://host[:port]", path starts with '/' and may carry a query.
    HttpTransport(std::string origin, double timeoutSeconds);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // A GET answered with 200 within the timeout, its body at most maxBytes, or false with a
    // reason. Nothing (a slow name lookup, a server that drips bytes) holds it past the timeout.
    static bool Get(const std::string& origin, const std::string& path, double timeoutSeconds, std::size_t maxBytes,
                    std::string& body, std::string& error);

    // A POST answered with a 2xx status, or false with a reason ("stopped" after Stop).
    bool Post(const std::string& path, const std::string& body, const std::string& contentType, std::string& error);
    // Ends a Post running on another thread at once, and every later one.
    void Stop();

private:
    struct Client;
    std::string _origin;
    [[maybe_unused]] double _timeoutSeconds;  // a browser's synchronous request has no timeout
    std::mutex _mutex;
    bool _stopped = false;
    [[maybe_unused]] Client* _active = nullptr;
};
