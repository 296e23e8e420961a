#pragma once
// SVG pictures rasterised on threads of their own, for textures wanted ahead of time and for the many a first
// frame needs at once: a large picture takes longer than a frame, and only the upload of its pixels needs the
// renderer's thread.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tw {

class RasterCache;

class RasterWorker {
public:
    struct Job {
        uint64_t tag = 0;                         // the caller's, given back with the result
        std::shared_ptr<const std::string> svg;   // the file's text
        float nativeW = 0, nativeH = 0;
        int w = 0, h = 0;
        bool flipX = false, flipY = false;
        std::shared_ptr<RasterCache> cache;  // may be null
        uint64_t textHash = 0;               // of svg, naming its rasters in the cache
    };
    struct Done {
        uint64_t tag = 0;
        SDL_Surface* surface = nullptr;  // ARGB8888, owned by the receiver; null when it did not rasterise
    };

    RasterWorker() = default;
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    // urgent: a frame waits for it, so it goes after the urgent jobs but before those queued for later.
    void submit(Job job, bool urgent = false);
    // Results so far, oldest first.
    std::vector<Done> collect();
    // As collect(), but waits for at least one result while any job is queued or under way.
    std::vector<Done> collectWaiting();
    // Forgets queued jobs and waits for the one under way; its result and those not collected are freed.
    void cancel();
    size_t outstanding() const;  // queued, under way or not collected

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;  // the urgent first
    size_t urgent_ = 0;      // how many of the queued are
    std::vector<Done> done_;
    size_t busy_ = 0;  // jobs under way
    bool stop_ = false;
    std::vector<std::thread> threads_;  // started as work comes, up to threadCount()
};

// How many threads a worker rasterises on: a few, leaving a core to the game's own thread.
size_t rasterThreadCount();

// The picture's pixels at w x h: rasterised to cover it, the surplus resampled away, mirrored as asked. Any
// thread; null when the text is no picture.
SDL_Surface* rasteriseSvg(const std::string& svg, float nativeW, float nativeH, int w, int h, bool flipX, bool flipY);
// rasteriseSvg() read from the cache when it holds that raster, else made and queued for it. cache may be null.
SDL_Surface* rasteriseSvgCached(RasterCache* cache, uint64_t textHash, const std::string& svg, float nativeW,
                                float nativeH, int w, int h, bool flipX, bool flipY);

}  // namespace tw
