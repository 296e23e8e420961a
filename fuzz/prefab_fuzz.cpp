// Prefab files are built into scenes at run time: any bytes are built as far as they make sense (with the
// game's own components), or refused with a log line, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto& root = twfuzz::assetFolder("tw-prefab-fuzz");
    // For inputs to nest: a prefab that holds the input, and one that holds itself.
    twfuzz::writeFile(root / "prefabs/F/Holder.prefab.json",
                      R"({ "node": { "name": "Holder", "children": [ { "prefab": "F/Input" } ] } })");
    twfuzz::writeFile(root / "prefabs/F/Loop.prefab.json",
                      R"({ "node": { "name": "Loop", "children": [ { "prefab": "F/Loop" } ] } })");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& root = twfuzz::scratchFolder("tw-prefab-fuzz");
    twfuzz::writeInput(root / "prefabs/F/Input.prefab.json", data, size);
    tw::AssetLibrary library(root);  // a fresh library: it caches what it has parsed
    tw::World world;
    world.services().assets = &library;
    tw::Node& parent = world.createNode("Parent");
    library.instantiatePrefab(world, "F/Input", &parent);
    library.instantiatePrefab(world, "F/Holder");
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    return 0;
}
