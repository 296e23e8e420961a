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
#include "bench/treatment_rig.h"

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

using LevelRig = TreatmentRig;

LevelRig& rig() {
    static LevelRig r("level_bench", "HospitalSplash", kWayIn, kTool);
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
