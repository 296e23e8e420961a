#pragma once
// Small encoded pictures made at test time, so no binary fixtures are checked in.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tw::test {

// A w×h RGBA picture whose pixel (x, y) is (12x, 20y, 200, 255): distinct per pixel, yet smooth enough for JPEG.
inline uint8_t sampleChannel(int x, int y, int c) {
    const int v[4] = {std::min(12 * x, 255), std::min(20 * y, 255), 200, 255};
    return uint8_t(v[c]);
}

enum class Encoding { Png, Jpeg };

inline std::vector<uint8_t> encodeSample(int w, int h, Encoding encoding) {
    std::vector<uint8_t> out;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                static_cast<uint8_t*>(s->pixels)[y * s->pitch + x * 4 + c] = sampleChannel(x, y, c);
    std::vector<uint8_t> buffer(size_t(w) * h * 8 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    int rc = encoding == Encoding::Png ? IMG_SavePNG_RW(s, rw, 0) : IMG_SaveJPG_RW(s, rw, 0, 95);
    Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc == 0 && size > 0) out.assign(buffer.begin(), buffer.begin() + size);
    return out;
}

}  // namespace tw::test
