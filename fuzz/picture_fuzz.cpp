// Downloaded pictures: any bytes must be refused or decoded within the limits, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/backend/sdl/picture_decode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::log::setConsoleLevel(tw::log::Level::Error);  // every refusal is logged as a warning
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small limits keep each run fast; the header check is what is being exercised, not the codecs' speed.
    tw::PictureLimits limits{512, 512};
    auto picture = tw::decodePicture({data, size}, limits);
    if (picture) {
        if (picture->width <= 0 || picture->height <= 0 || picture->width > limits.maxWidth ||
            picture->height > limits.maxHeight ||
            picture->rgba.size() != size_t(picture->width) * size_t(picture->height) * 4)
            std::abort();
    }
    return 0;
}
