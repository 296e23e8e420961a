/*
 * Runs HTTP requests through a libcurl that is loaded at run time, without threads of its own.
 * start() either hands a Transfer to curl's multi handle or refuses it; both ways end as a Ready
 * entry in one queue, and poll() alone takes entries out to call their callbacks. A request id is
 * therefore in transfers, then in ready, then gone, which is what cancel() and pending() rely on.
 * An easy handle must leave the multi handle before it is cleaned up, and the multi handle goes
 * last.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <type_traits>
#include <unordered_map>

#include "engine/core/log.h"

namespace tw {
namespace {

constexpr const char* kProtocols = "http,https";
constexpr const char* kUserAgent = "Tumbleward/1.0";

// libcurl and its TLS stack hold several MB of resident pages, and most runs never make a request: the library is
// loaded at the first one.
struct CurlApi {
    // Set only after every function is bound and global init has worked. The pointers below may be
    // null while it is false.
    bool ok = false;
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_escape) easyEscape = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAdd = nullptr;
    decltype(&curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_strerror) multiStrerror = nullptr;
};

// The static local makes the load happen once per process, and a failure is remembered too, so
// later requests do not try again. The library stays loaded until the process ends.
const CurlApi& curl() {
    static const CurlApi api = [] {
        CurlApi a;
        // RTLD_NOW resolves the library's undefined symbols here, so a broken dependency shows up
        // as a load error and not as a crash in a later call.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            log::error("http: libcurl cannot be loaded (", why ? why : "unknown", "); no requests are made");
            return a;
        }
        const char* missing = nullptr;
        // Remembers only the first missing name, which is enough to disable the client and explain
        // why.
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            if (!fn && !missing) missing = name;
        };
        bind(a.globalInit, "curl_global_init");
        bind(a.easyInit, "curl_easy_init");
        bind(a.easySetopt, "curl_easy_setopt");
        bind(a.easyGetinfo, "curl_easy_getinfo");
        bind(a.easyEscape, "curl_easy_escape");
        bind(a.free, "curl_free");
        bind(a.easyCleanup, "curl_easy_cleanup");
        bind(a.easyStrerror, "curl_easy_strerror");
        bind(a.multiInit, "curl_multi_init");
        bind(a.multiAdd, "curl_multi_add_handle");
        bind(a.multiRemove, "curl_multi_remove_handle");
        bind(a.multiCleanup, "curl_multi_cleanup");
        bind(a.multiPerform, "curl_multi_perform");
        bind(a.multiInfoRead, "curl_multi_info_read");
        bind(a.multiPoll, "curl_multi_poll");
        bind(a.multiStrerror, "curl_multi_strerror");
        if (missing) {
            log::error("http: libcurl has no ", missing, "; no requests are made");
            return a;
        }
        if (a.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            log::error("http: curl_global_init failed; no requests are made");
            return a;
        }
        a.ok = true;
        return a;
    }();
    return api;
}

// Refuses anything but http(s) before curl sees it, so that a bad address from a downloaded document
// never reaches another protocol handler and the caller gets a clear reason.
bool schemeAllowed(const std::string& url, std::string& why) {
    auto sep = url.find("://");
    if (sep == std::string::npos || sep == 0) {
        why = "not an http(s) URL";
        return false;
    }
    std::string scheme = url.substr(0, sep);
    for (char& c : scheme) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            why = "not an http(s) URL";
            return false;
        }
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (scheme == "http" || scheme == "https") return true;
    why = "unsupported URL scheme '" + scheme + "' (only http and https)";
    return false;
}

// Rounds up and never returns less than 1, because curl reads a timeout of 0 as its default or as
// no limit: 1.2345 seconds become 1235 ms, and 0 or a negative value becomes 1.
long millis(double seconds) { return long(std::ceil(std::max(seconds, 0.001) * 1000.0)); }

}  // namespace

struct HttpClient::Impl {
    // State of one running request. curl holds raw pointers into it, so it lives on the heap
    // behind a unique_ptr and must keep its address until drop().
    struct Transfer {
        uint64_t id = 0;
        // Only the pointer is kept, for log lines, so it must outlive the transfer; the callers
        // pass string literals.
        const char* method = "GET";
        CURL* easy = nullptr;
        std::string url;
        Callback done;
        std::string body;
        std::string postData;  // must outlive the transfer: curl reads it in place
        size_t maxBody = 0;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };
    // A result waiting for its callback. seq grows with each entry, so the queue is ordered by it
    // and poll() needs to look only at the front.
    struct Ready {
        uint64_t id;
        uint64_t seq;
        HttpResult result;
        Callback done;
    };

    // Refers to the client's limits_, which is declared before impl_ and so is built earlier and
    // destroyed later.
    const HttpLimits& limits;
    CURLM* multi = nullptr;  // made at the first request
    bool triedMulti = false;
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers;
    std::deque<Ready> ready;  // finished or refused, waiting for their callback
    uint64_t nextId = 1;
    uint64_t nextSeq = 0;

    explicit Impl(const HttpLimits& l) : limits(l) {}

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // Compares against the room left, so the sum of both sizes cannot overflow. With a cap of
        // 100 and 90 bytes stored, a chunk of 10 fits and one of 11 aborts; the inner min keeps
        // the subtraction from wrapping.
        if (n > t->maxBody - std::min(t->maxBody, t->body.size())) {
            t->tooLarge = true;
            return 0;  // anything but n aborts the transfer with CURLE_WRITE_ERROR
        }
        t->body.append(data, n);
        return n;
    }

    void enqueue(uint64_t id, HttpResult result, Callback done) {
        ready.push_back(Ready{id, nextSeq++, std::move(result), std::move(done)});
    }

    // Reports a request that never started through the same queue as a finished one, so the caller
    // still gets its id first and the callback later from poll(). The flag picks which of the two
    // error kinds is set.
    uint64_t refuse(uint64_t id, const char* method, const std::string& url, std::string why, bool connection,
                    Callback done) {
        log::warn("http: ", method, " ", url, " failed: ", why);
        HttpResult r;
        r.connectionError = connection;
        r.protocolError = !connection;
        r.error = std::move(why);
        enqueue(id, std::move(r), std::move(done));
        return id;
    }

    // For handles that were added to the multi handle; before that, start() calls easyCleanup
    // alone. The Transfer itself is freed by the caller afterwards.
    void drop(Transfer& t) {
        curl().multiRemove(multi, t.easy);
        curl().easyCleanup(t.easy);
    }

    uint64_t start(const char* method, const std::string& url, double timeoutSeconds,
                   const std::vector<std::pair<std::string, std::string>>* fields, Callback done) {
        const uint64_t id = nextId++;
        std::string why;
        // Checked before anything touches curl(), so a refused address does not load the library.
        if (!schemeAllowed(url, why)) return refuse(id, method, url, why, false, std::move(done));

        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->method = method;
        t->url = url;
        t->done = std::move(done);
        t->maxBody = limits.maxBodyBytes;
        // triedMulti limits creation to one attempt. After a failure multi stays null, and each
        // later request is refused below.
        if (!multi && !triedMulti) {
            triedMulti = true;
            multi = curl().ok ? curl().multiInit() : nullptr;
            if (curl().ok && !multi) log::error("http: curl_multi_init failed");
        }
        t->easy = multi ? curl().easyInit() : nullptr;
        if (!t->easy) return refuse(id, method, url, "could not create a transfer", true, std::move(t->done));
        CURL* e = t->easy;
        double total = timeoutSeconds > 0 ? timeoutSeconds : limits.totalTimeout;
        curl().easySetopt(e, CURLOPT_URL, url.c_str());
        // Keeps curl from using signals for its timeouts, which would affect the whole process.
        curl().easySetopt(e, CURLOPT_NOSIGNAL, 1L);
        curl().easySetopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
        // Redirect targets have their own protocol list; schemeAllowed() sees only the first
        // address.
        curl().easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        curl().easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        // curl takes -1 as unlimited redirects, so negative limits are raised to 0, which allows
        // none.
        curl().easySetopt(e, CURLOPT_MAXREDIRS, long(std::max(limits.maxRedirects, 0)));
        curl().easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(limits.connectTimeout));
        curl().easySetopt(e, CURLOPT_TIMEOUT_MS, millis(total));
        // Ends a transfer that stays below the given speed for the given time. The time is whole
        // seconds, rounded up so that 0.5 becomes 1, since 0 would turn the check off. curl
        // reports this as a timeout.
        if (limits.lowSpeedBytesPerSec > 0 && limits.lowSpeedSeconds > 0) {
            curl().easySetopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSec);
            curl().easySetopt(e, CURLOPT_LOW_SPEED_TIME, long(std::ceil(limits.lowSpeedSeconds)));
        }
        // Refuses early when the server announces a length over the cap; onBody catches the rest.
        if (limits.maxBodyBytes > 0)
            curl().easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
        curl().easySetopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl().easySetopt(e, CURLOPT_WRITEDATA, t.get());
        // Lets poll() get from a finished easy handle back to its Transfer.
        curl().easySetopt(e, CURLOPT_PRIVATE, t.get());
        curl().easySetopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl().easySetopt(e, CURLOPT_USERAGENT, kUserAgent);
        if (fields) {
            for (auto& [key, value] : *fields) {
                // Keys and values are escaped separately, so separators inside them survive: the
                // pair "a b" and "1&2" becomes a%20b=1%262.
                char* k = curl().easyEscape(e, key.data(), int(key.size()));
                char* v = curl().easyEscape(e, value.data(), int(value.size()));
                if (k && v) {
                    if (!t->postData.empty()) t->postData += '&';
                    t->postData.append(k).append("=").append(v);
                }
                // Both strings belong to curl and are released before the failure check, so
                // neither path leaks them; curl_free accepts null.
                curl().free(k);
                curl().free(v);
                if (!k || !v) {
                    curl().easyCleanup(e);
                    return refuse(id, method, url, "could not encode form fields", false, std::move(t->done));
                }
            }
            // The explicit size spares curl from measuring the string. Setting POSTFIELDS is also
            // what turns the request into a POST, even with an empty field list.
            curl().easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->postData.size()));
            curl().easySetopt(e, CURLOPT_POSTFIELDS, t->postData.c_str());
        }
        if (curl().multiAdd(multi, e) != CURLM_OK) {
            curl().easyCleanup(e);
            return refuse(id, method, url, "could not start the transfer", true, std::move(t->done));
        }
        // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to curl
        // stay valid.
        transfers.emplace(id, std::move(t));
        return id;
    }

    // Must run before drop(), because it still queries the easy handle. Status and content type
    // are filled in for failures as well, but the body is passed on only for a 2xx status.
    HttpResult finish(Transfer& t, CURLcode code) {
        HttpResult r;
        curl().easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
        char* type = nullptr;
        // The returned string belongs to the easy handle, so it is copied; a missing header yields
        // null and leaves contentType as it was.
        if (curl().easyGetinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
            r.contentType = type;
            for (char& c : r.contentType) c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        // The buffer holds curl's more specific message; when it is empty, the general text for
        // the code is used.
        std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl().easyStrerror(code);
        switch (code) {
            case CURLE_OK:
                // curl counts any complete response as CURLE_OK, so a 404 arrives here and is
                // turned into an error by its status.
                if (r.responseCode >= 200 && r.responseCode < 300) {
                    r.success = true;
                    r.body = std::move(t.body);
                    return r;
                }
                r.protocolError = true;
                r.error = "HTTP status " + std::to_string(r.responseCode);
                break;
            case CURLE_WRITE_ERROR:
            case CURLE_FILESIZE_EXCEEDED:
                r.protocolError = true;
                r.error = "response too large (limit " + std::to_string(t.maxBody) + " bytes)";
                // A write error without tooLarge did not come from the size cap in onBody, so
                // curl's own message replaces the one about the limit.
                if (code == CURLE_WRITE_ERROR && !t.tooLarge) r.error = detail;
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                r.protocolError = true;
                r.error = "too many redirects: " + detail;
                break;
            case CURLE_UNSUPPORTED_PROTOCOL:
                r.protocolError = true;
                r.error = "disallowed protocol: " + detail;
                break;
            case CURLE_OPERATION_TIMEDOUT:
                r.connectionError = true;
                r.error = "timed out: " + detail;
                break;
            // Failures of the network or the TLS connection, kept apart from the protocol errors
            // so that callers can tell them from a bad answer.
            case CURLE_COULDNT_RESOLVE_PROXY:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_CONNECT:
            case CURLE_SEND_ERROR:
            case CURLE_RECV_ERROR:
            case CURLE_GOT_NOTHING:
            case CURLE_PARTIAL_FILE:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_ABORTED_BY_CALLBACK:
            case CURLE_INTERFACE_FAILED:
            case CURLE_NO_CONNECTION_AVAILABLE:
                r.connectionError = true;
                r.error = detail;
                break;
            default:
                r.protocolError = true;
                r.error = detail;
                break;
        }
        log::warn("http: ", t.method, " ", t.url, " failed: ", r.error);
        return r;
    }
};

HttpClient::HttpClient(HttpLimits limits) : limits_(limits), impl_(std::make_unique<Impl>(limits_)) {}

// A transfer exists only if multi was created, so drop() has a valid handle for each. With no
// requests made, curl() is not called and the library stays unloaded.
HttpClient::~HttpClient() {
    for (auto& [id, t] : impl_->transfers) impl_->drop(*t);
    impl_->transfers.clear();
    if (impl_->multi) curl().multiCleanup(impl_->multi);
}

uint64_t HttpClient::get(const std::string& url, double timeoutSeconds, Callback done) {
    return impl_->start("GET", url, timeoutSeconds, nullptr, std::move(done));
}

uint64_t HttpClient::getPicture(const std::string& url, Callback done) {
    return impl_->start("GET", url, 0, nullptr, std::move(done));
}

uint64_t HttpClient::postForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                              Callback done) {
    return impl_->start("POST", url, 0, &fields, std::move(done));
}

// A running transfer is aborted; a finished one still waiting in ready loses its entry. Called
// from a callback, this also stops results that the same poll() would have delivered next.
void HttpClient::cancel(uint64_t id) {
    auto& m = *impl_;
    if (auto it = m.transfers.find(id); it != m.transfers.end()) {
        m.drop(*it->second);
        m.transfers.erase(it);
        return;
    }
    std::erase_if(m.ready, [id](const Impl::Ready& r) { return r.id == id; });
}

void HttpClient::poll() {
    auto& m = *impl_;
    if (!m.transfers.empty() && m.multi) {
        int running = 0;
        if (CURLMcode rc = curl().multiPerform(m.multi, &running); rc != CURLM_OK)
            log::warn("http: curl_multi_perform: ", curl().multiStrerror(rc));
        int left = 0;
        while (CURLMsg* msg = curl().multiInfoRead(m.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The result and the Transfer pointer are taken out first, as the message is unusable
            // once drop() removes the handle.
            CURLcode code = msg->data.result;
            char* priv = nullptr;
            curl().easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            auto* t = reinterpret_cast<Impl::Transfer*>(priv);
            m.enqueue(t->id, m.finish(*t, code), std::move(t->done));
            // Copied because erase() destroys the Transfer that holds the id.
            uint64_t id = t->id;
            m.drop(*t);  // invalidates msg
            m.transfers.erase(id);
        }
    }
    // Only what was ready before the first callback: a callback that retries at once must not spin here.
    const uint64_t limit = m.nextSeq;
    // With entries 4 and 5 waiting, the limit is 6; a request refused inside a callback gets 6 and
    // waits for the next poll().
    while (!m.ready.empty() && m.ready.front().seq < limit) {
        // Moved out and popped before the call, since the callback may add to or erase from the
        // queue.
        Impl::Ready r = std::move(m.ready.front());
        m.ready.pop_front();
        if (r.done) r.done(r.result);
    }
}

// Counts running transfers as well as results whose callbacks have not run.
size_t HttpClient::pending() const { return impl_->transfers.size() + impl_->ready.size(); }

// Polls before looking at the clock, so even 0 seconds gives one full pass.
bool HttpClient::waitFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        poll();
        if (pending() == 0) return true;
        auto now = Clock::now();
        if (now >= deadline) return false;
        // Waiting results need another poll() at once, and without a multi handle there is nothing
        // to sleep on.
        if (!impl_->ready.empty() || !impl_->multi) continue;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Sleeps until a socket is active or the wait ends: 250 ms left means at most 100, and a
        // remainder below 1 ms is raised to 1 so that the loop does not spin.
        curl().multiPoll(impl_->multi, nullptr, 0, int(std::clamp<long long>(left, 1, 100)), nullptr);
    }
}

}  // namespace tw
