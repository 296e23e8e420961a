#pragma once
// An HTTP server on a free loopback port, run on its own thread, for tests of the game's requests:
//   LoopbackServer s;  s.server.Get("/x", handler);  ASSERT_TRUE(s.start());  client.get(s.url("/x"), ...);
// Debian builds cpp-httplib as a library with these features; the declarations must match it.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace twtest {

class LoopbackServer {
public:
    httplib::Server server;

    ~LoopbackServer() { stop(); }
    // Handlers first, then start(); false when no port could be bound.
    bool start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() before the loop runs would be lost and stop() would wait forever
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void stop() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

private:
    std::thread thread_;
    int port_ = 0;
};

}  // namespace twtest
