/*
 * Carries blocking GET and POST requests and turns each failure into a short readable reason. The
 * build picks one of two implementations: the browser one calls a synchronous JavaScript request,
 * the desktop one uses cpp-httplib. On the desktop, Get hands its work to a thread and waits on a
 * shared state for a limited time, while Post runs on the caller's thread and registers its client
 * so that Stop can cancel it. The mutex guards the stop flag and the registered client; Get is
 * static and uses neither.
 */
#include "platform/HttpTransport.h"
#include <fmt/format.h>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <cstdlib>
#include <emscripten.h>

// The page's own request object, synchronous: the game asks at start and between frames, and a
// browser has no thread to wait on. Returns the status (0: no answer) and the body in *out.
// clang-format off
EM_JS(int, coinstack_http_request, (const char* method, const char* url, const char* body, const char* type,
                                    int maxBytes, char** out, int* outLength), {
    let text = "";
    let status = 0;
    try {
        const xhr = new XMLHttpRequest();
        // The false makes the request synchronous, so send() returns only once the answer is in or
        // the request has failed.
        xhr.open(UTF8ToString(method), UTF8ToString(url), false);
        if (type) xhr.setRequestHeader("Content-Type", UTF8ToString(type));
        xhr.send(body ? UTF8ToString(body) : null);
        status = xhr.status;
        text = xhr.responseText || "";
    } catch (e) {
        // A failed send throws in synchronous mode. Status 0 marks it, and the text then carries
        // the browser's message instead of a body, which Get appends to its own reason.
        status = 0;
        text = String(e && e.message ? e.message : e);
    }
    const bytes = lengthBytesUTF8(text);
    if (status === 200 && maxBytes > 0 && bytes > maxBytes) { status = -1; text = ""; }
    const length = lengthBytesUTF8(text);
    const p = _malloc(length + 1);
    stringToUTF8(text, p, length + 1);
    HEAP32[out >> 2] = p;
    HEAP32[outLength >> 2] = length;
    return status;
});
// clang-format on

namespace {
// Wraps the JavaScript call in C++ types. A maxBytes of 0 means no limit, which is what Post
// passes.
int Request(const char* method, const std::string& url, const char* body, const char* type, std::size_t maxBytes,
            std::string& text) {
    char* out = nullptr;
    int length = 0;
    const int status =
        coinstack_http_request(method, url.c_str(), body, type, static_cast<int>(maxBytes), &out, &length);
    // The length is counted in UTF-8 bytes without the terminator, so it is passed on instead of
    // searching for a zero byte.
    text.assign(out ? out : "", static_cast<std::size_t>(length));
    // The JavaScript side allocated the text with _malloc, so it belongs to this function and must
    // go back through free.
    std::free(out);
    return status;
}
}  // namespace

struct HttpTransport::Client {};

HttpTransport::HttpTransport(std::string origin, double timeoutSeconds)
    : _origin(std::move(origin)), _timeoutSeconds(timeoutSeconds) {}

HttpTransport::~HttpTransport() = default;

bool HttpTransport::Get(const std::string& origin, const std::string& path, double, std::size_t maxBytes,
                        std::string& body, std::string& error) {
    std::string text;
    const int status = Request("GET", origin + path, nullptr, nullptr, maxBytes, text);
    // The script reports -1 when a 200 answer exceeds the limit; no HTTP status has that value.
    if (status == -1) error = fmt::format("the document is larger than {} bytes", maxBytes);
    else if (status == 0)
        error = text.empty() ? "cannot connect to the server" : "cannot connect to the server: " + text;
    else if (status != 200) error = fmt::format("HTTP status {}", status);
    else {
        // The caller's body is written only on success; after a failure it keeps its old content.
        body = std::move(text);
        return true;
    }
    return false;
}

bool HttpTransport::Post(const std::string& path, const std::string& body, const std::string& contentType,
                         std::string& error) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopped) {
            error = "stopped";
            return false;
        }
    }
    std::string text;
    const int status = Request("POST", _origin + path, body.c_str(), contentType.c_str(), 0, text);
    if (status == 0) error = "cannot connect to the server";
    else if (status < 200 || status >= 300) error = fmt::format("HTTP status {}", status);
    else return true;
    return false;
}

void HttpTransport::Stop() {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopped = true;
}

#else
#include <httplib.h>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

std::string Describe(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection: return "cannot connect to the server";
        case httplib::Error::ConnectionTimeout: return "timed out connecting to the server";
        case httplib::Error::Read: return "no answer in time (or the connection dropped)";
        case httplib::Error::Write: return "the request could not be sent";
        case httplib::Error::Canceled: return "stopped";
        case httplib::Error::ExceedRedirectCount: return "too many redirections";
        case httplib::Error::SSLConnection: return "the secure connection failed";
        case httplib::Error::SSLLoadingCerts: return "the trusted certificates could not be loaded";
        case httplib::Error::SSLServerVerification: return "the server's certificate is not trusted";
        case httplib::Error::Compression: return "the answer could not be decompressed";
        default: return "the request failed (" + httplib::to_string(error) + ")";
    }
}

// Result slot shared by Get and its worker thread. Both hold it through a shared_ptr, because a
// worker that outlasts Get still locks and fills it after the caller has left.
struct GetState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ok = false;
    std::string body;
    std::string error;
};

// Runs on the worker thread. The references bind to copies held by that thread, so they stay valid
// even after Get has returned.
void RunGet(const std::shared_ptr<GetState>& state, const std::string& origin, const std::string& path,
            double timeoutSeconds, std::size_t maxBytes) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::string body;
    std::string error;
    bool ok = false;
    bool tooBig = false;
    bool late = false;
    {
        httplib::Client client(origin);
        if (!client.is_valid()) {
            error = "the address cannot be used";
        } else {
            // These limits apply to single waits on the socket, not to the request as a whole. A
            // server that keeps sending a little at a time would never hit them, which is why the
            // receiver below also checks the deadline.
            client.set_connection_timeout(1, 0);
            client.set_read_timeout(1, 0);
            client.set_write_timeout(1, 0);
            client.set_follow_location(true);
            auto result = client.Get(path, [&](const char* data, std::size_t length) {
                // The size is checked before appending, so body never grows past the limit. With
                // maxBytes 100 and 90 bytes held, a chunk of 10 is taken and a chunk of 11 is
                // refused.
                if (body.size() + length > maxBytes) {
                    tooBig = true;
                    return false;
                }
                if (Clock::now() > deadline) {
                    late = true;
                    return false;
                }
                body.append(data, length);
                return true;
            });
            // Returning false from the receiver makes the library report a cancelled request. The
            // two flags must be tested before result, or both cases would read as "stopped".
            if (tooBig) error = fmt::format("the document is larger than {} bytes", maxBytes);
            else if (late) error = "timed out";
            else if (!result) error = Describe(result.error());
            else if (result->status != 200) error = fmt::format("HTTP status {}", result->status);
            else ok = true;
        }
    }
    // By now the client is destroyed and its connection closed. The result is published under the
    // lock, so a waiter that sees finished also sees the other fields.
    std::lock_guard<std::mutex> lock(state->mutex);
    state->ok = ok;
    state->body = std::move(body);
    state->error = std::move(error);
    state->finished = true;
    state->done.notify_all();
}

}  // namespace

struct HttpTransport::Client {
    httplib::Client client;
    explicit Client(const std::string& origin) : client(origin) {}
};

HttpTransport::HttpTransport(std::string origin, double timeoutSeconds)
    : _origin(std::move(origin)), _timeoutSeconds(timeoutSeconds) {}

HttpTransport::~HttpTransport() = default;

bool HttpTransport::Get(const std::string& origin, const std::string& path, double timeoutSeconds, std::size_t maxBytes,
                        std::string& body, std::string& error) {
    auto state = std::make_shared<GetState>();
    // The request runs on its own thread so that nothing can hold the caller past the limit;
    // a late thread finishes alone.
    std::thread worker(RunGet, state, origin, path, timeoutSeconds, maxBytes);
    std::unique_lock<std::mutex> lock(state->mutex);
    // The extra half second lets a worker that notices the deadline itself deliver its own reason:
    // a timeout of 5 waits up to 5.5 seconds. The predicate covers spurious wake-ups and a worker
    // that finished before the wait began.
    const bool finished = state->done.wait_for(lock, std::chrono::duration<double>(timeoutSeconds + 0.5),
                                               [&] { return state->finished; });
    lock.unlock();
    if (!finished) {
        // Destroying a thread that is neither joined nor detached ends the program, so a late
        // worker must be let go here.
        worker.detach();
        error = "timed out";
        return false;
    }
    // The worker has already published its result, so this wait is short, and after it the state
    // can be read without the lock.
    worker.join();
    if (!state->ok) {
        error = state->error;
        return false;
    }
    body = std::move(state->body);
    return true;
}

bool HttpTransport::Post(const std::string& path, const std::string& body, const std::string& contentType,
                         std::string& error) {
    Client c(_origin);
    if (!c.client.is_valid()) {
        error = "the address cannot be used";
        return false;
    }
    const auto seconds = static_cast<time_t>(_timeoutSeconds);
    // The fraction of the timeout goes into microseconds: 2.5 gives 2 seconds and 500000
    // microseconds.
    const auto micros = static_cast<time_t>((_timeoutSeconds - static_cast<double>(seconds)) * 1e6);
    c.client.set_connection_timeout(seconds, micros);
    c.client.set_read_timeout(seconds, micros);
    c.client.set_write_timeout(seconds, micros);
    {
        // Testing the flag and registering the client happen under one lock. Stop thus comes
        // either before, and Post gives up here, or after, and finds the client.
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopped) {
            error = "stopped";
            return false;
        }
        _active = &c;
    }
    auto result = c.client.Post(path, body, contentType);
    {
        // The client lives on this stack frame, so the pointer must be cleared before returning.
        std::lock_guard<std::mutex> lock(_mutex);
        _active = nullptr;
    }
    if (!result) {
        error = Describe(result.error());
        if (result.error() == httplib::Error::Canceled) error = "stopped";
        return false;
    }
    if (result->status < 200 || result->status >= 300) {
        error = fmt::format("HTTP status {}", result->status);
        return false;
    }
    return true;
}

// The lock is held during stop(), which keeps Post from clearing the pointer and destroying its
// client meanwhile. Nothing resets _stopped, so the object takes no more posts afterwards.
void HttpTransport::Stop() {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopped = true;
    if (_active) _active->client.stop();
}
#endif
