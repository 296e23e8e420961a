// What the player waits for in pictures: the treatment frame with the breathing patient, the first frame of each
// scene, start-up to the first interactive menu, and the memory left after walking through five scenes. Every
// frame is stepped and drawn, as the window does (headless scripts draw only for screenshots).
//
//   raster_bench                                   Google Benchmark run (headless, software renderer, 720 x 1280)
//   raster_bench --report treatment|startup|walk [--window] [--size WxH] [--frames N]
//       treatment: frame times (step + draw) of the treatment scene, after two seconds of warm-up
//       startup:   from build position 0 to the first frame of the hub's main menu: each scene's first frame,
//                  the slowest frame, and the work done (frame times summed; the designed waits cost nothing)
//       walk:      five scenes one after the other, then VmRSS and the texture bytes held
//   --cold prepares nothing during designed waits, for comparison; --still stops the patient's breathing.
//   --raster-cache DIR keeps rasters between runs there (run twice for a warm figure); none by default.
//   --window draws in a window (run under `xvfb-run -a -s "-screen 0 1280x2400x24"` for software GL).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/anim/animator.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;
constexpr const char* kTreatment = "HospitalLevel";
constexpr const char* kHubMenu = "DentistMainScene";
bool gCold = false;  // --cold: nothing is prepared during designed waits (as before that existed)
fs::path gRasterCache;  // --raster-cache DIR; "": none

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
// Processor time of the whole process (the software GL's own threads included): on a busy machine it says more
// about a frame's cost than the wall clock does.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Rig {
    fs::path dataDir;
    std::unique_ptr<tw::Runtime> runtime;

    Rig(bool window, int w, int h, const std::string& startScene) {
        dataDir = fs::temp_directory_path() / ("tw-raster-bench-" + std::to_string(getpid()));
        tw::RuntimeOptions o;
        o.headless = !window;
        o.dataDir = dataDir;
        o.width = w;
        o.height = h;
        o.seed = 1;
        o.now = tw::LocalDateTime{2026, 1, 1, 10, 0, 0};
        o.startScene = startScene;
        o.prepareAhead = !gCold;  // every frame is drawn here, as in a window
        o.rasterCache = gRasterCache;
        runtime = std::make_unique<tw::Runtime>(o);
        if (!runtime->start()) {
            std::fprintf(stderr, "raster_bench: the game could not start\n");
            std::exit(1);
        }
    }
    ~Rig() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    tw::World& world() { return runtime->world(); }
    void frame() {
        if (!runtime->options().headless) runtime->backend().pumpEvents(world());
        runtime->frame(kFrame);
        runtime->render();
    }
    // Frames until the scene is the active one (it has then had its first frame drawn).
    bool reach(const std::string& scene, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (world().activeSceneName() == scene && !world().sceneLoadPending()) return true;
            frame();
        }
        return false;
    }
};

struct Percentiles {
    double p50 = 0, p99 = 0, max = 0, sum = 0;
    int over33 = 0, over50 = 0;
};

Percentiles percentiles(std::vector<double> ms) {
    Percentiles p;
    if (ms.empty()) return p;
    for (double v : ms) {
        p.sum += v;
        p.over33 += v > 33.3;
        p.over50 += v > 50;
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))]; };
    p.p50 = at(0.5);
    p.p99 = at(0.99);
    p.max = ms.back();
    return p;
}

long vmRssKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

void printCaches(tw::Runtime& rt) {
    tw::RenderStats s = rt.backend().stats();
    std::printf("caches: %zu sprite textures %.1f MB, %zu text textures %.1f MB; rasterised %llu sprites, %llu texts\n",
                s.spriteTextures, double(s.spriteBytes) / 1048576.0, s.textTextures, double(s.textBytes) / 1048576.0,
                (unsigned long long)s.spritesRasterised, (unsigned long long)s.textsRendered);
}

int reportTreatment(bool window, int w, int h, int frames, bool still) {
    Rig rig(window, w, h, kTreatment);
    for (int i = 0; i < 120; ++i) rig.frame();
    if (still)  // the same frame without the patient's breathing, for comparison
        for (auto& root : rig.world().roots())
            for (tw::Animator* a : root->getAllInChildren<tw::Animator>())
                if (a->controller.name == "Hospital/Patient") a->setEnabled(false);
    uint64_t rasterBefore = rig.runtime->backend().stats().spritesRasterised;
    std::vector<double> ms;
    double cpu0 = cpuMs();
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        rig.frame();
        ms.push_back(msSince(t0));
    }
    double cpu = (cpuMs() - cpu0) / frames;
    Percentiles p = percentiles(ms);
    std::printf("treatment %dx%d %s: %d frames p50 %.2f ms p99 %.2f ms max %.2f ms, %d over 33 ms, cpu %.2f ms a frame; "
                "%llu rasterised\n",
                w, h, window ? "window" : "headless", frames, p.p50, p.p99, p.max, p.over33, cpu,
                (unsigned long long)(rig.runtime->backend().stats().spritesRasterised - rasterBefore));
    printCaches(*rig.runtime);
    return 0;
}

int reportStartup(bool window, int w, int h) {
    auto t0 = Clock::now();
    Rig rig(window, w, h, "");
    double startMs = msSince(t0);
    std::vector<double> ms;
    std::string scene = rig.world().activeSceneName();
    std::printf("start (backend, audio, first scene built): %.1f ms\n", startMs);
    double slowest = 0, cpu0 = cpuMs();
    for (int i = 0; i < 2000; ++i) {
        bool menu = rig.world().activeSceneName() == kHubMenu;
        tw::RenderStats s0 = rig.runtime->backend().stats();
        auto f0 = Clock::now();
        rig.frame();
        tw::RenderStats s1 = rig.runtime->backend().stats();
        double f = msSince(f0);
        ms.push_back(f);
        slowest = std::max(slowest, f);
        const std::string& now = rig.world().activeSceneName();
        if (f > 33.3 && now == scene) std::printf("  a late frame in %-22s %6.1f ms\n", now.c_str(), f);
        if (i == 0 || now != scene) {
            // The frame that built the scene was the previous one; this is its first drawn frame.
            std::printf("  first frame of %-22s %6.1f ms (the frame before it %.1f ms), %llu sprites and %llu texts made in "
                        "it\n",
                        now.c_str(), f, ms.size() >= 2 ? ms[ms.size() - 2] : 0.0,
                        (unsigned long long)(s1.spritesRasterised - s0.spritesRasterised),
                        (unsigned long long)(s1.textsRendered - s0.textsRendered));
            scene = now;
        }
        if (menu) break;
    }
    double cpu = cpuMs() - cpu0;
    Percentiles p = percentiles(ms);
    // Headless frames do not wait for the display, so their sum is the work; a window's wait for vsync.
    std::printf("startup %dx%d %s: %zu frames, frame times summed %.1f ms, cpu %.1f ms (+ start %.1f ms), slowest "
                "frame %.1f ms, %d over 50 ms\n",
                w, h, window ? "window" : "headless", ms.size(), p.sum, cpu, startMs, slowest, p.over50);
    printCaches(*rig.runtime);
    return 0;
}

int reportWalk(bool window, int w, int h) {
    Rig rig(window, w, h, "");
    const char* scenes[] = {"DentistMainScene", "HospitalMainScene", "HospitalCharacterSelect", "HospitalLevel",
                            "EarDoctorMainScene"};
    for (const char* s : scenes) {
        rig.world().loadScene(s);
        if (!rig.reach(s)) {
            std::fprintf(stderr, "raster_bench: scene %s did not load\n", s);
            return 1;
        }
        for (int i = 0; i < 60; ++i) rig.frame();
    }
    std::printf("walk %dx%d %s: VmRSS %ld KiB after five scenes\n", w, h, window ? "window" : "headless", vmRssKb());
    printCaches(*rig.runtime);
    return 0;
}

// ---- Google Benchmark: headless, software renderer

constexpr int kW = 720, kH = 1280;

void BM_TreatmentFrame(benchmark::State& state) {
    static Rig rig(false, kW, kH, kTreatment);
    static bool warm = [] {
        for (int i = 0; i < 120; ++i) rig.frame();
        return true;
    }();
    (void)warm;
    uint64_t before = rig.runtime->backend().stats().spritesRasterised;
    for (auto _ : state) rig.frame();
    state.counters["rasterised"] = double(rig.runtime->backend().stats().spritesRasterised - before);
}
BENCHMARK(BM_TreatmentFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The first frame of a scene arriving from another (the frame that builds and draws it), with the scene's pictures
// as the game leaves them: byItself, the scene before moves on when its designed wait is over (a splash's menu is
// prepared meanwhile); otherwise it is loaded after three frames.
void firstFrame(benchmark::State& state, const char* from, const char* to, bool byItself) {
    for (auto _ : state) {
        auto rig = std::make_unique<Rig>(false, kW, kH, from);
        if (!byItself) {
            for (int i = 0; i < 3; ++i) rig->frame();
            rig->world().loadScene(to);
        }
        double ms = 0;
        for (int i = 0; i < 2000 && rig->world().activeSceneName() != to; ++i) {
            auto t0 = Clock::now();
            rig->frame();
            ms = msSince(t0);
        }
        if (rig->world().activeSceneName() != to) state.SkipWithError("the scene did not load");
        state.SetIterationTime(ms / 1000);
    }
}
void BM_FirstFrameHubMenu(benchmark::State& state) { firstFrame(state, "DentistSplash", kHubMenu, true); }
BENCHMARK(BM_FirstFrameHubMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
void BM_FirstFrameTreatment(benchmark::State& state) {
    firstFrame(state, "HospitalCharacterSelect", kTreatment, false);
}
BENCHMARK(BM_FirstFrameTreatment)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    tw::log::setConsoleLevel(tw::log::Level::Warning);
    std::string report;
    bool window = false;
    int w = 720, h = 1280, frames = 600;
    bool still = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--report") && i + 1 < argc) report = argv[++i];
        else if (!std::strcmp(argv[i], "--window")) window = true;
        else if (!std::strcmp(argv[i], "--still")) still = true;
        else if (!std::strcmp(argv[i], "--cold")) gCold = true;
        else if (!std::strcmp(argv[i], "--raster-cache") && i + 1 < argc) gRasterCache = argv[++i];
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &w, &h) == 2) {}
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    }
    if (!window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (report == "treatment") return reportTreatment(window, w, h, frames, still);
    if (report == "startup") return reportStartup(window, w, h);
    if (report == "walk") return reportWalk(window, w, h);
    if (!report.empty()) {
        std::fprintf(stderr, "raster_bench: unknown report '%s'\n", report.c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
