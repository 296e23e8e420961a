#pragma once
// Pictures that come from outside (downloaded ad images). Only PNG and JPEG are accepted, recognised by their
// signature, and their size is read from the header and checked before any decoder sees the bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // RGBA8, row-major, no padding
};

struct PictureLimits {
    int maxWidth = 4096, maxHeight = 4096;
};

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0, height = 0;
};

// Format and size from the header alone (PNG IHDR, the first JPEG SOFn frame header); no decoding, no SDL.
// nullopt when the bytes are neither PNG nor JPEG or the header is broken; `why` then says what was wrong.
std::optional<PictureHeader> readPictureHeader(std::span<const uint8_t> bytes, std::string* why = nullptr);

// Checks the header and the limits, then decodes. Refusals are logged. Implemented by the SDL backend.
std::optional<DecodedPicture> decodePicture(std::span<const uint8_t> bytes, PictureLimits limits = {});

}  // namespace tw
