// Rasters kept between runs: what is read back is what was stored, a damaged file is never drawn, the folder
// keeps to its cap.
#include "engine/backend/sdl/raster_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_dir.h"

using namespace tw;
namespace fs = std::filesystem;

namespace {

// SDL made the surface, so SDL_FreeSurface has to release it: a plain delete would leave its
// pixels behind. unique_ptr skips the deleter for null, so a missed load can be wrapped as well.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Pixels that differ in every word, so that a raster read into the wrong rows or size shows.
Surface pattern(int w, int h, uint32_t seed) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // Rows are stepped by pitch because SDL may pad them. The index y * w + x runs on across rows,
    // so it depends on the width: at w 37 and seed 1, pixel (0, 1) has index 37 and holds
    // 2654435761 + 37 * 40503 = 2655934372.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                seed * 2654435761u + uint32_t(y * w + x) * 40503u;
    return s;
}

// Sizes are compared first, so the row loop stays inside both surfaces. Only w * 4 bytes of each
// row count: padding is ignored and the pitches may differ, but both surfaces must have four bytes
// per pixel.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
            return false;
    return true;
}

// The sink holds this object's address, so the destructor must take it out before the lines go.
// The lines are declared before the id so that they exist by the time the sink is registered.
struct LogLines {
    std::vector<std::string> lines;
    int id = log::addSink([this](log::Level, std::string_view l) { lines.emplace_back(l); });
    ~LogLines() { log::removeSink(id); }
};

constexpr uint64_t kText = 0x1234;

}  // namespace

TEST(RasterCache, WhatIsStoredIsReadBackOnlyForItsOwnPictureSizeAndMirroring) {
    twtest::TempDir tmp("tw-raster-cache");
    fs::path folder = tmp / "deep" / "rasters";  // made by the first write
    Surface s = pattern(37, 21, 1);
    {
        RasterCache cache(folder);
        EXPECT_EQ(cache.load(kText, 37, 21, 0), nullptr);
        cache.store(kText, 37, 21, 0, s.get());
    }  // a cache that goes writes what is queued
    // A new object on the same folder, so the raster has to outlast the cache that stored it.
    RasterCache cache(folder);
    Surface back(cache.load(kText, 37, 21, 0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->format->format, uint32_t(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_TRUE(samePixels(back.get(), s.get()));
    struct Other {
        uint64_t text;
        int w, h;
        uint8_t flips;
    };
    // Each key differs from the stored one in a single part, so a part left out of the lookup
    // would show as a wrong hit.
    for (Other o : {Other{kText + 1, 37, 21, 0}, Other{kText, 38, 21, 0}, Other{kText, 37, 20, 0},
                    Other{kText, 37, 21, 1}, Other{kText, 37, 21, 2}})
        EXPECT_EQ(cache.load(o.text, o.w, o.h, o.flips), nullptr) << o.text << " " << o.w << "x" << o.h << " " << int(o.flips);
    // Six loads were made on this cache, and the five misses must not count.
    EXPECT_EQ(cache.hits(), 1u);
}

TEST(RasterCache, TheTextHashTellsPicturesApart) {
    EXPECT_EQ(RasterCache::hashText("<svg/>"), RasterCache::hashText(std::string("<svg/>")));
    EXPECT_NE(RasterCache::hashText("<svg/>"), RasterCache::hashText("<svg />"));
    // Read as C strings both would be empty; they differ only if the hash takes the length or the
    // zero bytes into account.
    EXPECT_NE(RasterCache::hashText(std::string(1, '\0')), RasterCache::hashText(std::string(2, '\0')));
}

TEST(RasterCache, ABadFileIsLoggedRemovedAndMadeAgain) {
    struct Case {
        const char* what;
        void (*spoil)(std::string& bytes);
    };
    // An XOR with a nonzero mask changes the byte whatever it held, so those cases don't depend on
    // the values in the file.
    const Case cases[] = {
        {"short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"no header", [](std::string& b) { b.resize(10); }},
        {"long", [](std::string& b) { b += "x"; }},
        {"damaged pixel", [](std::string& b) { b[b.size() - 5] ^= 0x10; }},
        {"not a raster", [](std::string& b) { b[0] = 'X'; }},
        {"stale format", [](std::string& b) { b[4] ^= 0x7f; }},
        {"stale rasteriser", [](std::string& b) { b[8] ^= 0x01; }},
        {"another size", [](std::string& b) { b[20] ^= 0x01; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    // A fresh folder and cache for each case, so no file or state is carried over from the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        twtest::TempDir tmp("tw-raster-cache");
        RasterCache cache(tmp.path());
        Surface s = pattern(16, 8, 2);
        cache.store(kText, 16, 8, 0, s.get());
        // The file is opened directly below, so the queued write has to be finished first.
        cache.flush();
        fs::path file = cache.fileFor(kText, 16, 8, 0);
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // 512 bytes of pixels and 36 more make 548. Stopping here on any other size also keeps the
        // fixed offsets in the spoilers inside the string.
        ASSERT_EQ(bytes.size(), 16u * 8u * 4u + 36u);
        c.spoil(bytes);
        // The temporary stream closes at the end of the statement, so the spoiled bytes are in the
        // file before the load.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        // Listening starts only now, so the one line expected below comes from the load and not
        // from the store.
        LogLines log;
        EXPECT_EQ(cache.load(kText, 16, 8, 0), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file.filename().string()), std::string::npos) << log.lines[0];
        EXPECT_FALSE(fs::exists(file));

        cache.store(kText, 16, 8, 0, s.get());
        cache.flush();
        Surface back(cache.load(kText, 16, 8, 0));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(samePixels(back.get(), s.get()));
    }
}

TEST(RasterCache, TheFolderKeepsToItsCapByDroppingTheLeastRecentlyUsed) {
    twtest::TempDir tmp("tw-raster-cache");
    // 4096 bytes of pixels and 36 more: 4132 a file, so the cap below is 16528.
    const uint64_t one = 32 * 32 * 4 + 36;
    RasterCache cache(tmp.path(), one * 4);  // room for four
    std::vector<Surface> s;
    for (uint32_t i = 0; i < 6; ++i) s.push_back(pattern(32, 32, i));
    for (uint32_t i = 0; i < 3; ++i) cache.store(kText + i, 32, 32, 0, s[i].get());
    cache.flush();
    // The first is used again: the second written goes before it.
    fs::file_time_type old = fs::last_write_time(cache.fileFor(kText + 1, 32, 32, 0)) - std::chrono::hours(2);
    // The three files are set a minute apart and about two hours back, so their order doesn't hang
    // on how finely the file system keeps time.
    for (uint32_t i = 0; i < 3; ++i) fs::last_write_time(cache.fileFor(kText + i, 32, 32, 0), old + std::chrono::minutes(i));
    // Loading counts as use. The surface itself isn't needed, and the temporary frees it at once.
    Surface(cache.load(kText, 32, 32, 0));
    // The fourth raster fills the cap exactly, so the fifth is the first to need room. Flushing
    // after each store has them written one by one, in this order.
    for (uint32_t i = 3; i < 6; ++i) {
        cache.store(kText + i, 32, 32, 0, s[i].get());
        cache.flush();
    }
    uint64_t bytes = 0;
    for (auto& e : fs::directory_iterator(tmp.path())) bytes += e.file_size();
    EXPECT_LE(bytes, one * 4);
    EXPECT_TRUE(fs::exists(cache.fileFor(kText, 32, 32, 0)));
    EXPECT_FALSE(fs::exists(cache.fileFor(kText + 1, 32, 32, 0)));
    EXPECT_TRUE(fs::exists(cache.fileFor(kText + 5, 32, 32, 0)));
    Surface last(cache.load(kText + 5, 32, 32, 0));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(samePixels(last.get(), s[5].get()));

    // A raster larger than the whole cap is not kept at all.
    Surface big = pattern(64, 64, 9);
    cache.store(kText + 9, 64, 64, 0, big.get());
    cache.flush();
    EXPECT_FALSE(fs::exists(cache.fileFor(kText + 9, 64, 64, 0)));
}

TEST(RasterCache, AFolderThatCannotBeMadeKeepsNothingAndSaysSo) {
    twtest::TempDir tmp("tw-raster-cache");
    // A plain file stands where the parent folder should be, so making the folder fails whatever
    // rights the test runs with.
    tmp.write("file", "not a folder");
    RasterCache cache(tmp / "file" / "rasters");
    LogLines log;
    Surface s = pattern(4, 4, 3);
    cache.store(kText, 4, 4, 0, s.get());
    cache.flush();
    EXPECT_EQ(cache.load(kText, 4, 4, 0), nullptr);
    // Stops the test before lines[0] is read from an empty list.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("cannot be made"), std::string::npos) << log.lines[0];
}

TEST(RasterCache, TheDefaultFolderIsTheUsersCacheFolder) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // are only tested for null afterwards, which tells an unset variable from an empty one.
    std::string keepXdg = xdg ? xdg : "", keepHome = home ? home : "";
    setenv("XDG_CACHE_HOME", "/x/cache", 1);
    setenv("HOME", "/h/me", 1);
    EXPECT_EQ(RasterCache::defaultFolder(), fs::path("/x/cache/tumbleward/rasters"));
    setenv("XDG_CACHE_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(RasterCache::defaultFolder(), fs::path("/h/me/.cache/tumbleward/rasters"));
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(RasterCache::defaultFolder(), fs::path("/h/me/.cache/tumbleward/rasters"));
    unsetenv("HOME");
    // With neither variable there is nowhere to put the folder, and the answer is an empty path.
    EXPECT_EQ(RasterCache::defaultFolder(), fs::path());
    // The environment belongs to the whole process, so later tests would see the changes. The
    // checks above are EXPECTs, which carry on after a failure, so these lines are still reached.
    xdg ? setenv("XDG_CACHE_HOME", keepXdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    home ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}
