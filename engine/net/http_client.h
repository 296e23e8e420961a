#pragma once
// Asynchronous HTTP(S) on curl's multi interface, driven from the main loop: no threads, callbacks run inside
// poll(). Only http and https are spoken, redirects included.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_types.h"

namespace tw {

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient();  // cancels what is pending, callbacks are not called
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // timeoutSeconds <= 0 means limits.totalTimeout. The callback always comes from poll(), never from here.
    uint64_t get(const std::string& url, double timeoutSeconds, Callback done);
    // body holds the raw bytes (see engine/backend/sdl/picture_decode.h).
    uint64_t getPicture(const std::string& url, Callback done);
    // application/x-www-form-urlencoded
    uint64_t postForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                      Callback done);

    // The callback of a cancelled request is never called; unknown or finished ids are ignored.
    void cancel(uint64_t id);
    // Drives the transfers without blocking and calls the callbacks of finished ones on this thread.
    // A callback may start new requests or cancel others, but must not destroy the client.
    void poll();
    size_t pending() const;
    // Polls until nothing is pending or the time is up; true when nothing is pending. For tests and tools.
    bool waitFor(double seconds);

    const HttpLimits& limits() const { return limits_; }

private:
    struct Impl;
    HttpLimits limits_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tw
