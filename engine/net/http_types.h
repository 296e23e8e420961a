#pragma once
// Plain data shared by the HTTP client and its callers; no curl here.
#include <cstddef>
#include <string>

namespace tw {

struct HttpResult {
    bool success = false;          // transfer completed and response code is 2xx
    bool connectionError = false;  // could not connect / DNS / timeout / aborted (no HTTP answer)
    bool protocolError = false;    // got an HTTP answer but not 2xx, or bad protocol / too large / disallowed redirect
    long responseCode = 0;
    std::string contentType;       // the reply's Content-Type as sent (lower case), "" when none
    std::string error;             // human-readable reason, empty on success
    std::string body;              // the whole body; empty whenever !success (a partial body is never handed out)
};

struct HttpLimits {
    double connectTimeout = 10;     // seconds
    double totalTimeout = 30;       // seconds, used when a request names none
    long lowSpeedBytesPerSec = 64;  // a transfer slower than this ...
    double lowSpeedSeconds = 15;    // ... for this long is dropped
    size_t maxBodyBytes = 4u << 20;
    int maxRedirects = 3;
};

}  // namespace tw
