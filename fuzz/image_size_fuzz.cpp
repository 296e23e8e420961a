// Sprite sizes are read from the first bytes of each file: any bytes give no size or a finite, positive one
// (the canvas divides by it).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/assets/image_size.h"

namespace {
void check(const std::optional<tw::ImageSize>& size) {
    if (!size) return;
    if (!std::isfinite(size->width) || !std::isfinite(size->height) || size->width <= 0 || size->height <= 0)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view head(reinterpret_cast<const char*>(data), size);
    check(tw::svgSize(head));
    check(tw::pngSize(head));
    return 0;
}
