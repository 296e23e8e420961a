/*
 * Rasterises SVG jobs on a few threads and hands the surfaces back when asked. submit() queues a
 * job, run() works on it with the mutex released and puts the result in done_, and the collect
 * calls move the results out to the caller, who then owns the surfaces. Results nobody collected
 * are freed by cancel() or the destructor. One mutex guards all the shared state.
 */
#include "engine/backend/sdl/raster_worker.h"

#include <algorithm>

namespace tw {

// Queued jobs are dropped, but those in work run to their end. done_ is read without the lock
// because the threads have been joined.
RasterWorker::~RasterWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (Done& d : done_) SDL_FreeSurface(d.surface);
}

size_t rasterThreadCount() {
    // Leaves one hardware thread free within bounds: 8 give 4 workers, 4 give 3, and 1 or an
    // unknown count gives 1.
    static const size_t count = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 5) - 1;
    return count;
}

void RasterWorker::submit(Job job, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        // urgent_ counts the urgent jobs at the front. With two there, a third goes in at index 2:
        // behind them, ahead of the ordinary ones.
        if (urgent) queue_.insert(queue_.begin() + std::ptrdiff_t(urgent_++), std::move(job));
        else queue_.push_back(std::move(job));
        // A thread more only when those started are all taken.
        if (threads_.size() < rasterThreadCount() && busy_ + queue_.size() > threads_.size())
            threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

std::vector<RasterWorker::Done> RasterWorker::collect() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

std::vector<RasterWorker::Done> RasterWorker::collectWaiting() {
    std::unique_lock lock(mutex_);
    // The second condition lets the call return empty when no work is left, instead of waiting for
    // ever.
    idle_.wait(lock, [this] { return !done_.empty() || (queue_.empty() && busy_ == 0); });
    return std::exchange(done_, {});
}

void RasterWorker::cancel() {
    std::vector<Done> dropped;
    {
        std::unique_lock lock(mutex_);
        queue_.clear();
        // Has to be reset with the queue, or the next urgent insert would point past its end.
        urgent_ = 0;
        // Jobs in work cannot be interrupted, so their results are awaited and dropped with the
        // rest.
        idle_.wait(lock, [this] { return busy_ == 0; });
        dropped.swap(done_);
    }
    for (Done& d : dropped) SDL_FreeSurface(d.surface);
}

size_t RasterWorker::outstanding() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + busy_ + done_.size();
}

void RasterWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // While urgent_ is above zero the front job is an urgent one.
        if (urgent_) --urgent_;
        ++busy_;
        lock.unlock();
        SDL_Surface* s = rasteriseSvgCached(job.cache.get(), job.textHash, *job.svg, job.nativeW, job.nativeH, job.w,
                                            job.h, job.flipX, job.flipY);
        lock.lock();
        // The count falls and the result is added under one lock, so no waiter finds the job in
        // neither place.
        --busy_;
        done_.push_back({job.tag, s});
        idle_.notify_all();
    }
}

}  // namespace tw
