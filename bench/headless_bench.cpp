// Headless speed: game seconds played per wall second on an end-to-end script (screenshots written), and the
// wall time from start-up to the first main menu (the splash scenes' waits cost frames only), and that menu's
// first frame drawn (headless draws only for screenshots). Medians of several runs, each in a fresh data folder.
//
//   headless_bench                                 the longest e2e script and the start-up, 7 runs each
//   headless_bench --script FILE --runs N          another script
//   headless_bench --no-screenshots                the same without writing pictures (`screenshot` lines skipped)
//   headless_bench --rasters warm|cold|off          rasters kept between runs: in a folder of the bench's own
//                                                  filled by a first run (warm, the default), emptied before
//                                                  each run (cold), or none
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/driver.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

fs::path freshFolder(const char* what, int run) {
    fs::path p = fs::temp_directory_path() / ("tw-headless-bench-" + std::to_string(getpid()) + "-" + what +
                                              std::to_string(run));
    fs::remove_all(p);
    return p;
}

std::string withoutScreenshots(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("screenshot", 0) != 0) out += line + "\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    tw::log::setConsoleLevel(tw::log::Level::Error);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string script = TW_SOURCE_DIR "/tests/e2e/hospital_patient0.tws";
    int runs = 7;
    bool shots = true;
    std::string rasters = "warm";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--script") && i + 1 < argc) script = argv[++i];
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--no-screenshots")) shots = false;
        else if (!std::strcmp(argv[i], "--rasters") && i + 1 < argc) rasters = argv[++i];
    }
    if (rasters != "warm" && rasters != "cold" && rasters != "off") {
        std::fprintf(stderr, "headless_bench: --rasters wants warm, cold or off\n");
        return 1;
    }
    const fs::path cacheDir = freshFolder("rasters", 0);
    auto cacheFor = [&]() -> fs::path {
        if (rasters == "off") return {};
        if (rasters == "cold") fs::remove_all(cacheDir);
        return cacheDir;
    };
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "headless_bench: cannot read %s\n", script.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string body = shots ? text.str() : withoutScreenshots(text.str());

    std::vector<double> ratios, walls, startups, draws;
    double gameSeconds = 0;
    for (int run = rasters == "warm" ? -1 : 0; run < runs; ++run) {  // run -1 fills the cache
        tw::DriverOptions o;
        o.rasterCache = cacheFor();
        o.dataDir = freshFolder("data", run);
        o.screenshotDir = freshFolder("shots", run);
        auto t0 = Clock::now();
        bool ok = false;
        {
            tw::Driver d(o);
            ok = d.started() && d.runScript(body, script);
            if (!ok) std::fprintf(stderr, "headless_bench: %s%s\n", d.error().c_str(), d.failure().c_str());
            gameSeconds = double(d.world().frameCount()) * d.frameTime();
        }
        auto t1 = Clock::now();  // the driver's end (quit hooks, store flush) included
        fs::remove_all(o.dataDir);
        fs::remove_all(o.screenshotDir);
        if (!ok) return 1;
        if (run < 0) continue;
        walls.push_back(seconds(t0, t1));
        ratios.push_back(gameSeconds / seconds(t0, t1));
    }
    // Start-up: the driver opens build position 0; its splash scenes wait in game time, which costs frames only.
    for (int run = 0; run < runs; ++run) {
        tw::DriverOptions o;
        o.rasterCache = cacheFor();
        o.dataDir = freshFolder("start", run);
        auto t0 = Clock::now();
        double t = 0;
        {
            tw::Driver d(o);
            for (int f = 0; f < 2000 && d.started(); ++f) {
                const std::string& s = d.world().activeSceneName();
                if (s.size() > 9 && s.compare(s.size() - 9, 9, "MainScene") == 0) break;
                d.step();
            }
            auto t1 = Clock::now();
            t = seconds(t0, t1);
            d.runtime().render();
            draws.push_back(seconds(t1, Clock::now()));
            if (d.world().activeSceneName().find("MainScene") == std::string::npos) {
                std::fprintf(stderr, "headless_bench: no main menu after start-up\n");
                return 1;
            }
        }
        fs::remove_all(o.dataDir);
        startups.push_back(t);
    }
    fs::remove_all(cacheDir);
    std::printf("rasters kept between runs: %s\n", rasters.c_str());
    std::printf("script %s%s: %.1f game s, median wall %.3f s, median %.0fx real time\n",
                fs::path(script).filename().c_str(), shots ? "" : " (no screenshots)", gameSeconds, median(walls),
                median(ratios));
    std::printf("start-up to the first main menu: median %.1f ms, then its first frame drawn: median %.1f ms\n",
                median(startups) * 1000, median(draws) * 1000);
    return 0;
}
