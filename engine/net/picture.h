#pragma once
// Pictures that come from outside (downloaded ad images). Only PNG and JPEG are accepted, recognised by their
// signature, and their size is read from the header and checked before any decoder sees the bytes. Decoding
// itself needs SDL_image, so it lives at the SDL edge: engine/backend/sdl/picture_decode.h.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tw {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0, height = 0;
};

// Format and size from the header alone (PNG IHDR, the first JPEG SOFn frame header); no decoding, no SDL.
// nullopt when the bytes are neither PNG nor JPEG or the header is broken; `why` then says what was wrong.
std::optional<PictureHeader> readPictureHeader(std::span<const uint8_t> bytes, std::string* why = nullptr);

}  // namespace tw
