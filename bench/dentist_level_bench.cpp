// The dentist treatment scene "DentistLevel" with the real assets, headless at 720 x 1280, reached from the hub
// as a child reaches it (Play, patient 0, the open-mouth button): frame update and render with the drill held
// over a rotten tooth (its budget made endless, so every frame does the contact, fading and sound work), the
// frame with no finger down, and the scene's load with its first frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

constexpr const char* kTool = "Canvas/Level/Tray/Shelf/Items/Drill";
constexpr const char* kWayIn =
    "wait 3\n"
    "expect scene DentistMainScene\n"
    "tap Canvas/PlayButton\n"
    "wait 2.5\n"
    "tap Canvas/ScrollView/Content/Card0\n"
    "wait 3.5\n"
    "expect scene DentistLevel\n"
    "wait 1.2\n"
    "tap Canvas/OpenMouthButton\n"
    "wait 2\n";

using DentistRig = TreatmentRig;

DentistRig& rig() {
    static DentistRig r("dentist_level_bench", nullptr, kWayIn, kTool);
    return r;
}

void BM_DentistUpdateHeld(benchmark::State& state) {
    DentistRig& r = rig();
    r.hold();
    measureFrames(state, [&] { r.frame(); });
}
BENCHMARK(BM_DentistUpdateHeld)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DentistRenderHeld(benchmark::State& state) {
    DentistRig& r = rig();
    r.hold();
    measureFrames(state, [&] { r.driver->runtime().render(); });
}
BENCHMARK(BM_DentistRenderHeld)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DentistUpdateIdle(benchmark::State& state) {
    DentistRig& r = rig();
    r.release();
    measureFrames(state, [&] { r.frame(); });
}
BENCHMARK(BM_DentistUpdateIdle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DentistLoad(benchmark::State& state) {
    DentistRig& r = rig();
    r.release();
    for (auto _ : state) {
        r.world().loadSceneNow("DentistLevel");
        r.frame();
    }
}
BENCHMARK(BM_DentistLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    tw::log::setConsoleLevel(tw::log::Level::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
