// The game's window loop in a real window, per scene and screen size: times of the drawn frames (p50, p99,
// max, how many over 33 ms; a frame is timed from its start to after its present, so with vsync it includes
// the wait for the display), how many loop passes ran and drew, the longest pass, and the process's CPU (user +
// system, all threads) over the measured span as a share of one core. Each run warms up first (splash waits,
// first frames) and is then measured without input, so a static scene shows what its idle costs; with --hold
// a finger instead takes the treatment's sponge to its first spot and rubs it there for the whole span (the
// usual play: every frame moves the tool and the spot's effects).
//
//   xvfb-run -a -s "-screen 0 1280x2400x24" build/release/bench/window_bench
//       [--seconds S] [--warmup S] [--scenes A,B] [--sizes 720x1280,1080x1920] [--draw-every-frame] [--hold]
//       [--raster-cache DIR]   (rasters kept between runs there; none by default)
//   SDL_RENDER_DRIVER=software or opengl picks SDL's renderer. "Splash" is the start of the game: after the
//   warm-up it shows the hub. --draw-every-frame runs the loop without skipping unchanged frames, to compare.
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/coords.h"
#include "app/runtime.h"
#include "app/window_loop.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/level/hold_item_over_item.h"

namespace {

namespace fs = std::filesystem;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= s.size()) {
        size_t comma = s.find(',', at);
        if (comma == std::string::npos) comma = s.size();
        if (comma > at) out.push_back(s.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

struct Options {
    double seconds = 10, warmup = 4;
    std::vector<std::string> scenes{"Splash", "HospitalMainScene", "HospitalCharacterSelect", "HospitalLevel"};
    std::vector<std::string> sizes{"720x1280", "1080x1920"};
    bool drawEveryFrame = false;
    bool hold = false;
    std::filesystem::path rasterCache;  // "": none
};

constexpr const char* kTool = "Canvas/Level/Shelf/Items/Sponge";

// A finger on the treatment's sponge: down on it, half a second to its first spot, then small circles over
// the spot, 1.5 a second. The spot's budget is made endless so that the rubbing never finishes it.
class Rub {
public:
    bool start(tw::World& world) {
        tw::Node* tool = world.findQuiet(kTool);
        auto* hold = tool ? tool->get<tw::game::HoldItemOverItem>() : nullptr;
        if (!hold || hold->targets.targetItems.empty() || !hold->targets.targetItems[0]) {
            std::fprintf(stderr, "window_bench: no sponge with a spot at '%s' in '%s'\n", kTool,
                         world.activeSceneName().c_str());
            return false;
        }
        for (float& p : hold->targets.progressTimeByItem) p = 1e9f;
        from_ = tw::nodeScreenPoint(*tool);
        spot_ = tw::nodeScreenPoint(*hold->targets.targetItems[0]);
        radius_ = 0.03f * float(world.camera().screenWidth());
        world.input().pushDown(from_);
        t0_ = std::chrono::steady_clock::now();
        return true;
    }
    void move(tw::World& world) {
        float t = std::chrono::duration<float>(std::chrono::steady_clock::now() - t0_).count();
        tw::Vec2 at;
        if (t < 0.5f) {
            at = from_ + (spot_ - from_) * (t / 0.5f);
        } else {
            float a = (t - 0.5f) * 1.5f * 6.2831853f;
            at = spot_ + tw::Vec2{std::cos(a), std::sin(a)} * radius_;
        }
        world.input().pushMove(at);
    }

private:
    tw::Vec2 from_, spot_;
    float radius_ = 0;
    std::chrono::steady_clock::time_point t0_;
};

bool runOne(const Options& o, const std::string& scene, int w, int h) {
    std::string pattern = (fs::temp_directory_path() / "window-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    tw::RuntimeOptions r;
    r.dataDir = pattern;
    r.seed = 1;
    r.width = w;
    r.height = h;
    r.startScene = scene;
    r.rasterCache = o.rasterCache;
    bool ok = false;
    {
        tw::Runtime runtime(r);
        if (runtime.start()) {
            tw::WindowLoopOptions loop;
            loop.drawEveryFrame = o.drawEveryFrame;
            loop.runSeconds = o.warmup;
            tw::runWindowLoop(runtime, loop);

            std::vector<double> drawn;
            drawn.reserve(8192);
            size_t passes = 0;
            double longest = 0;
            Rub rub;
            if (o.hold && !rub.start(runtime.world())) {
                runtime.shutdown();
                return false;
            }
            loop.runSeconds = o.seconds;
            loop.onFrame = [&](const tw::WindowFrame& f) {
                if (o.hold) rub.move(runtime.world());
                ++passes;
                longest = std::max(longest, f.seconds);
                if (f.drew) drawn.push_back(f.seconds * 1000);
            };
            double cpu0 = cpuSeconds();
            auto t0 = std::chrono::steady_clock::now();
            tw::runWindowLoop(runtime, loop);
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            double cpu = cpuSeconds() - cpu0;
            size_t late = size_t(std::count_if(drawn.begin(), drawn.end(), [](double ms) { return ms > 33; }));
            std::printf("%-24s %5dx%-5d %-24s %7zu %7zu %7.2f %7.2f %7.2f %5zu %8.2f %6.1f\n", scene.c_str(), w, h,
                        runtime.world().activeSceneName().c_str(), passes, drawn.size(), percentile(drawn, 0.5),
                        percentile(drawn, 0.99), drawn.empty() ? 0 : *std::max_element(drawn.begin(), drawn.end()),
                        late, longest * 1000, 100 * cpu / wall);
            std::fflush(stdout);
            ok = true;
        }
        runtime.shutdown();
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    tw::log::setConsoleLevel(tw::log::Level::Error);
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--seconds" && more)
            o.seconds = std::atof(argv[++i]);
        else if (a == "--warmup" && more)
            o.warmup = std::atof(argv[++i]);
        else if (a == "--scenes" && more)
            o.scenes = split(argv[++i]);
        else if (a == "--sizes" && more)
            o.sizes = split(argv[++i]);
        else if (a == "--draw-every-frame")
            o.drawEveryFrame = true;
        else if (a == "--hold")
            o.hold = true;
        else if (a == "--raster-cache" && more)
            o.rasterCache = argv[++i];
        else {
            std::fprintf(stderr, "window_bench: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "window_bench: needs a display (run it under xvfb-run)\n");
        return 2;
    }
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    std::printf("renderer %s, %s%s, %.0f s measured after %.0f s\n", driver ? driver : "(SDL's choice)",
                o.drawEveryFrame ? "every frame drawn" : "unchanged frames skipped",
                o.hold ? ", the sponge rubbed over its spot" : "", o.seconds, o.warmup);
    std::printf("%-24s %-11s %-24s %7s %7s %7s %7s %7s %5s %8s %6s\n", "start", "size", "shown", "passes", "drawn",
                "p50 ms", "p99 ms", "max ms", ">33", "pass ms", "cpu %");
    int failures = 0;
    for (const std::string& size : o.sizes) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "window_bench: bad size '%s'\n", size.c_str());
            return 2;
        }
        for (const std::string& scene : o.scenes)
            if (!runOne(o, scene, w, h)) ++failures;
    }
    return failures ? 1 : 0;
}
