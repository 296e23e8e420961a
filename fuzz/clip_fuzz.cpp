// Animation clips are separate files that a controller names: any bytes give a clip the animator can play
// (every track has keys in time order, events in time order) or a logged error, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto& root = twfuzz::assetFolder("tw-clip-fuzz");
    twfuzz::writeFile(root / "animators/F/Play.controller.json",
                      R"({ "parameters": { "Go": false }, "default": "Clip",
                           "states": { "Clip": { "clip": "F/Clip" }, "Idle": { "clip": { "length": 1, "tracks": [] } } },
                           "transitions": [ { "from": "Clip", "to": "Idle", "when": { "Go": true } } ] })");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& root = twfuzz::scratchFolder("tw-clip-fuzz");
    twfuzz::writeInput(root / "animations/F/Clip.clip.json", data, size);
    tw::AssetLibrary library(root);  // a fresh library: it caches what it has parsed
    for (const auto& e : tw::validateController(library, "F/Play"))
        if (e.empty()) std::abort();
    auto controller = tw::loadController(library, "F/Play");
    if (!controller) return 0;
    for (const auto& state : controller->states) {
        const tw::Clip& clip = *state.clip;
        if (!std::isfinite(clip.length) || clip.length < 0) std::abort();
        for (const auto& track : clip.tracks) {
            if (track.keys.empty() || track.width < 1 || track.width > 4) std::abort();
            for (size_t k = 1; k < track.keys.size(); ++k)
                if (!(track.keys[k - 1].time <= track.keys[k].time)) std::abort();
            float v[4];
            for (float t : {-1.0f, 0.0f, clip.length / 2, clip.length, clip.length + 1}) {
                track.sample(t, v);
                if (track.keyAt(t) >= track.keys.size()) std::abort();
            }
        }
        for (size_t k = 1; k < clip.events.size(); ++k)
            if (!(clip.events[k - 1].time <= clip.events[k].time)) std::abort();
    }
    // Play it on a node for a few frames, through the transition too.
    tw::World world;
    world.services().assets = &library;
    tw::Node& node = world.createNode("Animated");
    world.createNode("Child", &node);
    auto& animator = node.add<tw::Animator>();
    animator.setController(controller);
    for (int frame = 0; frame < 30; ++frame) {
        if (frame == 20) animator.setBool("Go", true);
        world.step(1.0 / 20);
    }
    return 0;
}
