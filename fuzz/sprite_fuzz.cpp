// A sprite file of any bytes (SVG, or PNG when it starts like one) is drawn or replaced by a placeholder
// through the same path the game draws with: size sniffing, decoding, rasterising and resampling.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl/sprite_textures.h"
#include "engine/core/log.h"
#include "fuzz/scratch_folder.h"

namespace {
SDL_Surface* canvas = nullptr;
SDL_Renderer* renderer = nullptr;
}  // namespace

// SDL_image's SVG reader loses 16 bytes on some broken files. Not ours to mend, and bounded in the game (a
// broken sprite is read once), so it is not reported; every other leak still is.
// The libraries have no frame pointers: only the slow unwinder sees the SDL_image frame the rule names.
extern "C" const char* __lsan_default_suppressions() { return "leak:IMG_LoadSizedSVG_RW\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_SetError("%s", "");  // SDL keeps its error text in a buffer made once: not a leak of the first input
    canvas = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (!renderer) std::abort();
    twfuzz::assetFolder("tw-sprite-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& root = twfuzz::scratchFolder("tw-sprite-fuzz");
    const bool png = bytes.substr(0, 4) == "\x89PNG";
    std::error_code ec;
    std::filesystem::remove_all(root / "sprites", ec);
    twfuzz::writeFile(root / "sprites/f" / (png ? "s.png" : "s.svg"), bytes);

    tw::AssetLibrary library(root);
    const uint32_t id = library.spriteId("f/s");
    if (id == 0) std::abort();  // the file is there; only its contents can be bad
    tw::SpriteTextures textures;
    textures.setRenderer(renderer, 4096, 4096, false);
    textures.beginFrame(&library);
    tw::SpriteTextures::Pick pick;
    // The drawn sizes of a small icon, a stretched bar and a full-screen picture.
    const int sizes[][2] = {{1, 1}, {48, 48}, {200, 12}, {256, 256}};
    for (uint64_t frame = 0; frame < 4; ++frame) {
        const auto [w, h] = sizes[frame];
        if (textures.get(&library, id, w, h, frame % 2 != 0, false, frame, pick) && !pick.texture) std::abort();
    }
    textures.endFrame(4);
    textures.releaseAll();
    return 0;
}
