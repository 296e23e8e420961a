// The hospital treatment scene "HospitalLevel" with the real assets, headless at 720 x 1280, reached as a child
// reaches it (splash, menu, patient selection, so the run's sound manager is there): frame update and
// frame render with patient 0 placed and the sponge held over one of its spots (the spot never finishes, so
// every frame does the contact, fading and sound work), the same with no finger down, and the scene's load;
// the main menu's render as a baseline of the same run. Allocations per frame: by operator new and by the C
// allocator (SDL's own).
//
//   level_bench                     Google Benchmark run
//   level_bench --frames N --mode held|idle|render   N frames and exit (for callgrind: run twice, subtract)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/driver.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/level/hold_item_over_item.h"

#include "bench/alloc_counter.h"

namespace {

constexpr const char* kTool = "Canvas/Level/Shelf/Items/Sponge";
constexpr const char* kWayIn =
    "wait 2.5\n"
    "expect scene HospitalMainScene\n"
    "expect exists SoundManager\n"
    "tap Canvas/PlayButton\n"
    "wait 2.5\n"
    "tap Canvas/ScrollView/Content/Card0\n"
    "wait 3.5\n"
    "expect scene HospitalLevel\n"
    "wait 1.2\n";

struct LevelRig {
    std::unique_ptr<tw::Driver> driver;
    bool held = false;

    LevelRig() {
        tw::DriverOptions o;
        o.width = 720;
        o.height = 1280;
        o.startScene = "HospitalSplash";
        driver = std::make_unique<tw::Driver>(o);
        // The way a child comes to the treatment: the splash brings the run's sound manager and global state.
        if (!driver->started() || !driver->runScript(kWayIn, "level_bench")) {
            std::fprintf(stderr, "level_bench: %s\n", driver->error().c_str());
            std::exit(1);
        }
    }
    tw::World& world() { return driver->world(); }

    // Finger down on the sponge and over its first spot; the spot's budget is made endless.
    void hold() {
        if (held) return;
        tw::Node* tool = world().findQuiet(kTool);
        auto* hold = tool ? tool->get<tw::game::HoldItemOverItem>() : nullptr;
        if (!hold || hold->targets.targetItems.empty() || !hold->targets.targetItems[0]) {
            std::fprintf(stderr, "level_bench: the sponge or its spot is missing\n");
            std::exit(1);
        }
        for (float& p : hold->targets.progressTimeByItem) p = 1e9f;
        std::string spot = hold->targets.targetItems[0]->path();
        if (!driver->press(kTool) || !driver->moveTo(spot, 0.5) || !driver->wait(0.5)) {
            std::fprintf(stderr, "level_bench: %s\n", driver->error().c_str());
            std::exit(1);
        }
        held = true;
    }
    void release() {
        if (!held) return;
        driver->release();
        driver->wait(2);  // the tool glides home
        held = false;
    }
    void frame() { driver->runtime().frame(driver->frameTime()); }
};

LevelRig& rig() {
    static LevelRig r;
    return r;
}

void BM_LevelUpdateHeld(benchmark::State& state) {
    LevelRig& r = rig();
    r.hold();
    measureFrames(state, [&] { r.frame(); });
}
BENCHMARK(BM_LevelUpdateHeld)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LevelRenderHeld(benchmark::State& state) {
    LevelRig& r = rig();
    r.hold();
    measureFrames(state, [&] { r.driver->runtime().render(); });
}
BENCHMARK(BM_LevelRenderHeld)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LevelUpdateIdle(benchmark::State& state) {
    LevelRig& r = rig();
    r.release();
    measureFrames(state, [&] { r.frame(); });
}
BENCHMARK(BM_LevelUpdateIdle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Load and first frame: the creation step (level file, layout, removal, patient copy) runs in that frame.
void BM_LevelLoad(benchmark::State& state) {
    LevelRig& r = rig();
    r.release();
    for (auto _ : state) {
        r.world().loadSceneNow("HospitalLevel");
        r.frame();
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Baseline in the same run: the hospital main menu (a background, a title and four buttons) drawn the same way.
void BM_MenuRenderBaseline(benchmark::State& state) {
    LevelRig& r = rig();
    r.release();
    if (r.world().activeSceneName() != "HospitalMainScene" && !r.driver->loadScene("HospitalMainScene")) {
        state.SkipWithError(r.driver->error().c_str());
        return;
    }
    for (auto _ : state) r.driver->runtime().render();
}
BENCHMARK(BM_MenuRenderBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    tw::log::setConsoleLevel(tw::log::Level::Warning);
    int frames = 0;
    std::string mode = "held";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--mode") && i + 1 < argc)
            mode = argv[++i];
    }
    if (frames > 0) {
        LevelRig& r = rig();
        if (mode != "idle") r.hold();
        for (int i = 0; i < frames; ++i) {
            if (mode == "render")
                r.driver->runtime().render();
            else
                r.frame();
        }
        std::printf("%s: %d frames, peak RSS %ld KiB\n", mode.c_str(), frames, peakRssKb());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("peak RSS %ld KiB\n", peakRssKb());
    return 0;
}
