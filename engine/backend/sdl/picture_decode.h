#pragma once
// Downloaded pictures turned into pixels. The header is read and checked first (engine/net/picture.h), so a
// picture that claims to be huge or is not PNG or JPEG never reaches SDL_image.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/net/picture.h"

namespace tw {

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // RGBA8, row-major, no padding
};

struct PictureLimits {
    int maxWidth = 4096, maxHeight = 4096;
};

// Checks the header and the limits, then decodes. Refusals are logged.
std::optional<DecodedPicture> decodePicture(std::span<const uint8_t> bytes, PictureLimits limits = {});

}  // namespace tw
