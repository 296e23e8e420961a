// build.json ships with the game but is edited by hand: any bytes give a build list the scene flow can trust
// (every name finds the first position that holds it; a bad entry keeps its position as an empty name that
// finds nothing), or an empty one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    twfuzz::assetFolder("tw-build-list-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& root = twfuzz::scratchFolder("tw-build-list-fuzz");
    twfuzz::writeInput(root / "build.json", data, size);
    tw::AssetLibrary library(root);
    const int count = library.sceneCount();
    if (count < 0) std::abort();
    for (int i = 0; i < count; ++i) {
        const std::string name = library.sceneName(i);
        if (name.empty()) continue;
        const int at = library.buildIndex(name);
        if (at < 0 || at > i || library.sceneName(at) != name) std::abort();
    }
    if (library.buildIndex("") != -1 || !library.sceneName(count).empty() || !library.sceneName(-1).empty())
        std::abort();
    return 0;
}
