#pragma once
// Native sizes of sprite files, read without decoding them.
#include <optional>
#include <string_view>

namespace tw {

struct ImageSize {
    float width = 0, height = 0;
};

// The root <svg> element's width/height (px or unitless; pt, mm, cm, in converted at 96 dpi) or its viewBox.
// Only the start of the document is looked at; anything unexpected gives nullopt.
std::optional<ImageSize> svgSize(std::string_view head);
// Width and height from the IHDR chunk.
std::optional<ImageSize> pngSize(std::string_view head);

}  // namespace tw
