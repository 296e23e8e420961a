/*
 * Turns PNG or JPEG bytes held in memory into tightly packed RGBA rows, or logs a reason and
 * returns nothing. The size in the header is held against the limits before any pixel is decoded,
 * and the decoded size is then held against the header. The picture passes through two surfaces,
 * as loaded and as RGBA, each owned by a smart pointer so that an early return frees it.
 */
#include "engine/backend/sdl/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>

#include "engine/core/log.h"

namespace tw {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::nullopt_t refuse(const std::string& why) {
    log::warn("picture refused: ", why);
    return std::nullopt;
}

}  // namespace

std::optional<DecodedPicture> decodePicture(std::span<const uint8_t> bytes, PictureLimits limits) {
    std::string why;
    auto header = readPictureHeader(bytes, &why);
    if (!header) return refuse(why + " (" + std::to_string(bytes.size()) + " bytes)");
    if (header->width > limits.maxWidth || header->height > limits.maxHeight)
        return refuse(log::cat(header->width, "x", header->height, " is larger than ", limits.maxWidth, "x",
                               limits.maxHeight));
    // SDL_RWFromConstMem takes its size as an int, so the cast below needs this bound.
    if (bytes.size() > size_t(INT_MAX)) return refuse("too many bytes");

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return refuse(std::string("cannot read memory: ") + SDL_GetError());
    // The format-specific loaders only: the generic one would also try every other format it knows.
    SurfacePtr loaded(header->format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    // The loaders leave the stream open, so it is closed here, ahead of the returns below; the
    // surface has its own pixels by now.
    SDL_RWclose(rw);
    const char* kind = header->format == PictureFormat::Png ? "PNG" : "JPEG";
    if (!loaded) return refuse(std::string(kind) + " does not decode: " + IMG_GetError());
    if (loaded->w != header->width || loaded->h != header->height)
        return refuse(log::cat(kind, " decoded to ", loaded->w, "x", loaded->h, " but its header says ", header->width,
                               "x", header->height));

    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is what the
    // caller's buffer promises.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return refuse(std::string("cannot convert to RGBA: ") + SDL_GetError());

    DecodedPicture out;
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t row = size_t(out.width) * 4;
    out.rgba.resize(row * size_t(out.height));
    if (SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) != 0)
        return refuse(std::string("cannot lock surface: ") + SDL_GetError());
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // SDL may pad its rows, so pitch can exceed width * 4; copying row by row drops the padding.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * size_t(y), src + size_t(y) * size_t(rgba->pitch), row);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return out;
}

}  // namespace tw
