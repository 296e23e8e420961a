// The house-ads server of the end-to-end run, on a free loopback port: the three documents and their pictures.
//   tw_ad_server SETTINGS_OUT PATHS_OUT   writes the game's settings naming the server, then serves until killed
//   (or for two minutes at most); every request path goes to PATHS_OUT, a line each.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/png_writer.h"

namespace {

// Draws a w by h RGB picture and returns it as PNG bytes. Columns alternate in bands 16 pixels
// wide: x from 0 to 15 takes the given colour, 16 to 31 is white, and 32 starts the colour again.
// The result is empty when the temporary file can't be opened or the encoder fails.
std::string png(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        size_t x = (i / 3) % size_t(w);
        bool stripe = (x / 16) % 2 == 0;
        rgb[i] = stripe ? r : 255;
        rgb[i + 1] = stripe ? g : 255;
        rgb[i + 2] = stripe ? b : 255;
    }
    // The encoder writes to a FILE, so the bytes take a detour through a temporary one. The
    // position after writing is the size to read back, so ftell has to come before rewind.
    std::FILE* f = std::tmpfile();
    if (!f || !tw::encodePng(f, rgb.data(), w, h, size_t(w) * 3)) return {};
    std::string out(size_t(std::ftell(f)), '\0');
    std::rewind(f);
    size_t got = std::fread(out.data(), 1, out.size(), f);
    std::fclose(f);
    out.resize(got);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SETTINGS_OUT PATHS_OUT\n", argv[0]);
        return 2;
    }
    httplib::Server server;
    std::mutex mutex;
    std::ofstream paths(argv[2]);
    const std::string banner = png(640, 100, 230, 57, 70), icon = png(160, 160, 69, 123, 157),
                      full = png(600, 900, 42, 157, 143);
    auto serve = [&](const char* path, std::string body, const char* type) {
        // The handler keeps its own copy of body, but type stays a bare pointer, so pass a string
        // literal.
        server.Get(path, [body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
    };
    serve("/ads/ads.json", R"([{"url":"org.example.zoo","icon":"banner.png"}])", "application/json");
    serve("/ads/banner.png", banner, "image/png");
    serve("/icon/icon.json", R"([{"url":"https://apps.example/farm","icon":"icon.png"}])", "application/json");
    serve("/icon/icon.png", icon, "image/png");
    serve("/fullscreenads/fullscreenads.json", R"([{"url":"org.example.big","icon":"full.png"}])", "application/json");
    serve("/fullscreenads/full.png", full, "image/png");
    server.set_logger([&](const httplib::Request& req, const httplib::Response&) {
        // httplib answers requests on several threads, so the lock keeps lines whole; the flush
        // makes each one readable even if the process is killed later.
        std::lock_guard lock(mutex);
        paths << req.path << '\n' << std::flush;
    });
    // The system picks the port here, so binding must come before the settings are written.
    int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 1;
    {
        // The enclosing block closes the stream, and so writes it out, before the rename.
        std::ofstream settings(std::string(argv[1]) + ".part");
        settings << R"({"houseAdsServer": "http://127.0.0.1:)" << port << R"(", "httpTimeout": 3})" << '\n';
    }
    std::rename((std::string(argv[1]) + ".part").c_str(), argv[1]);  // whole or not at all
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::minutes(2));
        server.stop();
    });
    // listen_after_bind blocks main until the detached thread calls stop().
    stopper.detach();
    server.listen_after_bind();
    return 0;
}
