/*
 * Runs HttpClient against a real HTTP server on the loopback interface, with raw sockets standing
 * in for peers that refuse or never answer. A request is queued by get(), postForm() or
 * getPicture(), and its callback runs later on the test's own thread, from poll() or waitFor().
 * The fixture registers its routes before the server starts, and those handlers run on server
 * threads, so the form data they store is guarded by a mutex. Failures are sorted into connection
 * errors and protocol errors, and the tests check both flags as well as the log.
 */
#include "engine/net/http_client.h"

#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/backend/sdl/picture_decode.h"
#include "picture_samples.h"

namespace tw {
namespace {

// A socket bound to a free loopback port. listen(): the kernel completes connections but nobody ever answers.
class RawSocket {
public:
    explicit RawSocket(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel to pick a free one;
        // getsockname() then reads back the number it chose. If either call fails, port_ stays 0.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        if (listening) ::listen(fd_, 16);
    }
    ~RawSocket() { close(); }
    // Can be called early and again from the destructor: resetting fd_ to -1 keeps a second call
    // from closing a descriptor number that has since been reused.
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // n bytes, with a Content-Length
        server_.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        // n bytes in chunks, no length announced: only counting while receiving can stop it
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream",
                                             [total, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                                                 // The lambda keeps its own running count between
                                                 // calls. For 10001 bytes it sends 4096, 4096 and
                                                 // 1809, and the following call finds nothing left
                                                 // and ends the body.
                                                 if (sent >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 size_t n = std::min<size_t>(4096, total - sent);
                                                 sent += n;
                                                 // Passing on the result of write() ends the response
                                                 // once the client has hung up, as it does when the
                                                 // cap is hit.
                                                 return sink.write(std::string(n, 'y').data(), n);
                                             });
        });
        // The number in the path is how many redirects are still to come: /hop/3 goes through 2
        // and 1 to 0, which is three redirects.
        server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // Points back at this server's own port, so something does listen there and the failure
        // has to come from the scheme. port_ is read when the request arrives, since it is not
        // known while routes are being registered.
        server_.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/file");
        });
        server_.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(picture_.begin(), picture_.end()), "image/png");
        });
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test body reads the same fields, so
            // both sides take this lock.
            std::lock_guard lock(mutex_);
            formContentType_ = req.get_header_value("Content-Type");
            for (auto& [k, v] : req.params) form_.emplace(k, v);
            res.set_content("thanks", "text/plain");
        });
        server_.Post("/form-missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });

        // A fatal failure here makes gtest skip the test body, so no test runs without a server.
        ASSERT_TRUE(loopback_.start());
        port_ = loopback_.port();
    }

    // Stops the server while the fixture is still whole, because several handlers capture this and
    // use members that are about to be destroyed.
    void TearDown() override {
        loopback_.stop();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Runs one GET to completion and returns what the callback saw.
    HttpResult fetch(HttpClient& client, const std::string& address, double timeout = 0) {
        // The callback writes to these locals by reference, so the request has to finish before
        // the function returns.
        HttpResult out;
        int calls = 0;
        client.get(address, timeout, [&](const HttpResult& r) {
            out = r;
            calls++;
        });
        // Twenty seconds is a ceiling, not a delay: waitFor() returns as soon as nothing is
        // pending.
        EXPECT_TRUE(client.waitFor(20));
        EXPECT_EQ(calls, 1);
        return out;
    }

    twtest::LoopbackServer loopback_;
    httplib::Server& server_ = loopback_.server;
    int port_ = 0;
    std::vector<uint8_t> picture_;
    std::mutex mutex_;
    std::multimap<std::string, std::string> form_;
    std::string formContentType_;
};

TEST_F(HttpTest, GetDeliversTheBodyOnTheNextPollNotBefore) {
    HttpClient client;
    bool called = false;
    HttpResult result;
    client.get(url("/hello"), 5, [&](const HttpResult& r) {
        called = true;
        result = r;
    });
    // Even a fast reply must wait for poll() or waitFor(), so callers can finish their own setup
    // after get() returns.
    EXPECT_FALSE(called);
    EXPECT_EQ(client.pending(), 1u);
    EXPECT_TRUE(client.waitFor(20));
    ASSERT_TRUE(called);
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.connectionError);
    EXPECT_FALSE(result.protocolError);
    EXPECT_EQ(result.responseCode, 200);
    EXPECT_EQ(result.body, "hello world");
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(client.pending(), 0u);
}

// libcurl and its TLS stack are megabytes of resident pages: a run that never makes a request never loads them.
TEST_F(HttpTest, TheLibraryIsLoadedByTheFirstRequestOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where no earlier test loaded it
    // The child process reports through its exit code: 1 means the library was loaded too early, 2
    // that it was still absent after a request, 3 that the body was wrong. RTLD_NOLOAD makes
    // dlopen() a pure query, returning a handle only if the library is already in memory. The
    // threadsafe style runs the test again from the start, SetUp included, so the child has its
    // own server.
    EXPECT_EXIT(
        {
            auto loaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
            HttpClient client;
            client.poll();
            client.waitFor(0.01);
            if (loaded()) std::_Exit(1);
            HttpResult r = fetch(client, url("/hello"));
            std::_Exit(!loaded() ? 2 : r.body != "hello world" ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HttpTest, NotFoundIsAProtocolErrorWithoutBodyAndIsLogged) {
    HttpClient client;
    log::Capture logged;
    HttpResult r = fetch(client, url("/missing"));
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.protocolError);
    EXPECT_FALSE(r.connectionError);
    EXPECT_EQ(r.responseCode, 404);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("404"), std::string::npos) << r.error;
    EXPECT_TRUE(logged.contains(url("/missing")));
    // One failed request gives exactly one log line, so a failure is neither silent nor reported
    // twice.
    EXPECT_EQ(logged.lines().size(), 1u);
}

TEST_F(HttpTest, ConnectionRefusedIsAConnectionError) {
    // Binding first finds a port that was free a moment ago. Closing the socket then leaves nobody
    // listening there, so the connection is refused at once instead of timing out.
    RawSocket closed(false);
    int port = closed.port();
    closed.close();
    HttpClient client;
    HttpResult r = fetch(client, "http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.connectionError);
    EXPECT_FALSE(r.protocolError);
    EXPECT_EQ(r.responseCode, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpTest, ServerThatNeverAnswersTimesOut) {
    // The kernel accepts the connection by itself, so connecting succeeds and it is the one-second
    // limit on the whole request that ends it. A timeout counts as a connection error even though
    // the peer was reached.
    RawSocket idle(true);
    HttpClient client;
    HttpResult r = fetch(client, "http://127.0.0.1:" + std::to_string(idle.port()) + "/slow", 1.0);
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.connectionError);
    EXPECT_FALSE(r.protocolError);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(HttpTest, BodyCapIsEnforcedWhileReceiving) {
    const size_t cap = 10000;
    struct Case {
        const char* path;
        bool fits;
    };
    const Case cases[] = {
        {"/sized/10000", true},       // exactly the cap
        {"/sized/10001", false},      // announced length over the cap
        {"/chunked/10000", true},     //
        {"/chunked/10001", false},    // no length: counted while receiving
        {"/chunked/3000000", false},  // stopped long before the end
    };
    HttpLimits limits;
    limits.maxBodyBytes = cap;
    // One client serves all the cases, so a transfer cut off for its size must not spoil the one
    // after it.
    HttpClient client(limits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResult r = fetch(client, url(c.path));
        EXPECT_EQ(r.success, c.fits);
        if (c.fits) {
            EXPECT_EQ(r.body.size(), cap);
        } else {
            // The server did answer, so this is a protocol error. The part already received is
            // dropped, so a caller never mistakes a truncated body for a complete one.
            EXPECT_TRUE(r.protocolError);
            EXPECT_FALSE(r.connectionError);
            EXPECT_TRUE(r.body.empty());
            EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
        }
    }
}

TEST_F(HttpTest, RedirectsAreFollowedWithinLimitAndOnlyToHttp) {
    struct Case {
        const char* path;
        bool ok;
        const char* errorHint;
    };
    const Case cases[] = {
        {"/hop/3", true, ""},
        {"/hop/4", false, "redirect"},
        {"/to-file", false, "protocol"},
        {"/to-ftp", false, "protocol"},
    };
    HttpLimits limits;
    // With a limit of 3, /hop/3 uses up all three redirects and still arrives, while /hop/4 needs
    // a fourth and fails.
    limits.maxRedirects = 3;
    HttpClient client(limits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResult r = fetch(client, url(c.path));
        EXPECT_EQ(r.success, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.body, "arrived");
            continue;
        }
        // A redirect that is refused leaves no body behind, and counts as a protocol error because
        // the first server was reached.
        EXPECT_TRUE(r.protocolError);
        EXPECT_FALSE(r.connectionError);
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.error.find(c.errorHint), std::string::npos) << r.error;
    }
}

TEST_F(HttpTest, OtherSchemesAreRefusedUpFrontThroughTheCallback) {
    // The list includes an upper-case scheme, which must not slip past the check, and an address
    // with no scheme, which is refused rather than assumed to be http.
    const char* urls[] = {"file:///etc/hostname", "ftp://127.0.0.1/x", "FILE:///etc/hostname", "javascript:alert(1)",
                          "127.0.0.1/hello", ""};
    HttpClient client;
    for (const char* u : urls) {
        SCOPED_TRACE(u);
        log::Capture logged;
        int calls = 0;
        HttpResult r;
        client.get(u, 5, [&](const HttpResult& got) {
            r = got;
            calls++;
        });
        EXPECT_EQ(calls, 0) << "called inside get()";
        EXPECT_EQ(client.pending(), 1u);
        // A single poll() is enough because the refusal is already decided and no network work is
        // needed.
        client.poll();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(r.protocolError);
        EXPECT_FALSE(r.connectionError);
        EXPECT_NE(r.error.find("http"), std::string::npos) << r.error;
        EXPECT_EQ(logged.lines().size(), 1u);
    }
    // upper-case http is still http
    EXPECT_TRUE(fetch(client, "HTTP://127.0.0.1:" + std::to_string(port_) + "/hello").success);
}

TEST_F(HttpTest, CallbackRetryingAtOnceWaitsForTheNextPoll) {
    HttpClient client;
    int calls = 0;
    // A named std::function lets the callback pass itself to get() again. The ftp address is
    // refused without any network traffic, so each retry has its result ready at once. If poll()
    // kept going until nothing was left, it would never return; it has to deliver just the results
    // that were waiting when it began.
    std::function<void(const HttpResult&)> retry = [&](const HttpResult&) {
        calls++;
        client.get("ftp://127.0.0.1/x", 5, retry);
    };
    client.get("ftp://127.0.0.1/x", 5, retry);
    client.poll();
    EXPECT_EQ(calls, 1);
    client.poll();
    EXPECT_EQ(calls, 2);
    // The retry queued by the second callback is still waiting.
    EXPECT_EQ(client.pending(), 1u);
}

TEST_F(HttpTest, PostFormFieldsArriveDecoded) {
    // The values contain the characters that form encoding itself uses (&, =, +, % and space) as
    // well as non-ASCII text, so a missing escape would split or alter a field.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"name", "Ali Reza"}, {"query", "a&b=c"}, {"greeting", "سلام ✓"}, {"empty", ""},
        {"plus", "1+1=2%"},   {"key with space", "x"},
    };
    HttpClient client;
    HttpResult r;
    client.postForm(url("/form"), fields, [&](const HttpResult& got) { r = got; });
    ASSERT_TRUE(client.waitFor(20));
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.body, "thanks");
    std::lock_guard lock(mutex_);
    EXPECT_EQ(formContentType_, "application/x-www-form-urlencoded");
    // Both sides are multimaps, so the comparison ignores the order in which different keys were
    // sent.
    std::multimap<std::string, std::string> expected(fields.begin(), fields.end());
    EXPECT_EQ(form_, expected);
}

TEST_F(HttpTest, FailedPostLogsTheAddressButNeverFieldValues) {
    HttpClient client;
    log::Capture logged;
    HttpResult r;
    // The value is distinctive, so finding it in the log could only mean that form contents leaked
    // there. A 404 is used because failures are what get logged.
    client.postForm(url("/form-missing"), {{"device", "secret-device-id-42"}}, [&](const HttpResult& got) { r = got; });
    ASSERT_TRUE(client.waitFor(20));
    EXPECT_EQ(r.responseCode, 404);
    EXPECT_TRUE(logged.contains(url("/form-missing")));
    EXPECT_FALSE(logged.contains("secret-device-id-42"));
}

TEST_F(HttpTest, DownloadedPictureDecodes) {
    // Must be filled before the request, since the route copies picture_ when it is called.
    picture_ = test::encodeSample(6, 4, test::Encoding::Png);
    ASSERT_FALSE(picture_.empty());
    HttpClient client;
    HttpResult r;
    client.getPicture(url("/picture.png"), [&](const HttpResult& got) { r = got; });
    ASSERT_TRUE(client.waitFor(20));
    ASSERT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.body.size(), picture_.size());
    auto decoded = decodePicture(std::span(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size()));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 6);
    EXPECT_EQ(decoded->height, 4);
    // Checks the red channel of pixel (2, 1): index (1 * 6 + 2) * 4 = 32, expected value 12 * 2 =
    // 24. PNG is lossless, so the match is exact.
    EXPECT_EQ(decoded->rgba[(1 * 6 + 2) * 4], test::sampleChannel(2, 1, 0));
}

TEST_F(HttpTest, CallbackMayStartAnotherRequestAndCancelOthers) {
    RawSocket idle(true);
    HttpClient client;
    std::vector<std::string> seen;
    bool idleCalled = false;
    // Its 15-second timeout is longer than the 10 seconds waited below, so waitFor() can succeed
    // only if the cancel really removed this request.
    uint64_t stuck = client.get("http://127.0.0.1:" + std::to_string(idle.port()) + "/", 15,
                                [&](const HttpResult&) { idleCalled = true; });
    client.get(url("/hello"), 5, [&](const HttpResult& first) {
        seen.push_back(first.body);
        // Cancelling and starting requests here changes the client's set of requests while it is
        // delivering a result, so delivery must cope with that set changing under it.
        client.cancel(stuck);
        client.get(url("/hop/0"), 5, [&](const HttpResult& second) { seen.push_back(second.body); });
    });
    EXPECT_EQ(client.pending(), 2u);
    EXPECT_TRUE(client.waitFor(10));  // the idle one no longer holds it up
    EXPECT_EQ(seen, (std::vector<std::string>{"hello world", "arrived"}));
    EXPECT_FALSE(idleCalled);
}

TEST_F(HttpTest, CancelledAndDestroyedRequestsNeverCallBack) {
    RawSocket idle(true);
    // Declared outside the block so that it outlives the client and can still be checked after the
    // client is destroyed.
    bool called = false;
    auto mark = [&](const HttpResult&) { called = true; };
    {
        HttpClient client;
        uint64_t refused = client.get("ftp://127.0.0.1/x", 5, mark);  // already failed, not yet delivered
        uint64_t started = client.get(url("/hello"), 5, mark);
        // This request never touched the network, but its refusal is waiting for delivery.
        // Cancelling has to discard waiting results as well as running transfers.
        client.cancel(refused);
        client.cancel(started);
        client.cancel(started);  // twice, and unknown ids, are harmless
        client.cancel(987654);
        EXPECT_EQ(client.pending(), 0u);
        // Gives a cancelled transfer some time to deliver by mistake; with nothing pending, the
        // wait counts as successful.
        EXPECT_TRUE(client.waitFor(0.2));
        client.get("http://127.0.0.1:" + std::to_string(idle.port()) + "/", 15, mark);
        client.poll();
        EXPECT_EQ(client.pending(), 1u);
    }  // destroyed with one in flight
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tw
