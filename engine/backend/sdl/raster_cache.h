#pragma once
// Rasters kept between runs: a full-screen SVG costs 20-35 ms to rasterise and a few hundred microseconds to read
// back, so a scene's first frame after the first run is bound by the disk instead of the rasteriser. One file a
// raster, named by a hash of the picture's text, its size, its mirroring and the rasteriser's version; written
// to a temporary name and renamed by a thread of its own; the oldest go when the folder outgrows its cap. A file
// that is short, stale or damaged is logged, removed and made again.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tw {

class RasterCache {
public:
    // A whole game's rasters at 1080 x 1920 fit, so that runs do not evict each other's.
    static constexpr uint64_t kDefaultCap = uint64_t(256) << 20;
    // Copies waiting to be written; beyond it a raster is left for a later run to keep, so that a first start's
    // burst of full-screen pictures does not hold memory.
    static constexpr size_t kMaxQueuedBytes = size_t(20) << 20;

    // folder is created when the first raster is written.
    explicit RasterCache(std::filesystem::path folder, uint64_t capBytes = kDefaultCap);
    ~RasterCache();  // writes what is queued
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // $XDG_CACHE_HOME/tumbleward/rasters, else ~/.cache/tumbleward/rasters; "" when neither can be had.
    static std::filesystem::path defaultFolder();
    // The hash that names a picture's rasters (of its text).
    static uint64_t hashText(std::string_view text);

    // The stored ARGB8888 raster, or null (none yet, or a bad one: logged and removed). Any thread.
    SDL_Surface* load(uint64_t textHash, int w, int h, uint8_t flips);
    // Queues a copy of the raster for writing. Any thread.
    void store(uint64_t textHash, int w, int h, uint8_t flips, const SDL_Surface* surface);
    // Waits until what was queued is written (tests, benchmarks).
    void flush();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path fileFor(uint64_t textHash, int w, int h, uint8_t flips) const;
    uint64_t hits() const;
    uint64_t misses() const;

private:
    struct Write {
        std::filesystem::path file;
        std::vector<uint8_t> bytes;  // header and pixels
    };
    void run();
    void write(const Write& w);
    void evict();

    std::filesystem::path folder_;
    uint64_t cap_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Write> queue_;
    size_t queuedBytes_ = 0;
    bool writing_ = false, stop_ = false;
    bool scanned_ = false;   // the folder's size is known (the writer's thread only)
    bool unusable_ = false;  // its folder cannot be made (the writer's thread only)
    uint64_t folderBytes_ = 0;
    uint64_t hits_ = 0, misses_ = 0;
    std::thread thread_;  // started by the first store
};

}  // namespace tw
