#include "engine/backend/sdl/raster_worker.h"

namespace tw {

RasterWorker::~RasterWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (Done& d : done_) SDL_FreeSurface(d.surface);
}

void RasterWorker::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

std::vector<RasterWorker::Done> RasterWorker::collect() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

void RasterWorker::cancel() {
    std::vector<Done> dropped;
    {
        std::unique_lock lock(mutex_);
        queue_.clear();
        idle_.wait(lock, [this] { return !busy_; });
        dropped.swap(done_);
    }
    for (Done& d : dropped) SDL_FreeSurface(d.surface);
}

size_t RasterWorker::outstanding() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0) + done_.size();
}

void RasterWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        SDL_Surface* s = rasteriseSvg(*job.svg, job.nativeW, job.nativeH, job.w, job.h, job.flipX, job.flipY);
        lock.lock();
        busy_ = false;
        done_.push_back({job.tag, s});
        idle_.notify_all();
    }
}

}  // namespace tw
