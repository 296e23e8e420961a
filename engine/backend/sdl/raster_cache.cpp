/*
 * Keeps finished ARGB rasters on disk and gives them back only after checking them. load() reads
 * and verifies on the caller's thread, while store() builds the whole file image in memory and
 * queues it for run(), whose thread writes, renames and evicts. The mutex guards the queue, its
 * byte count, the flags and the hit counters, and is not held during disk work. The folder's size
 * and usability belong to the writer's thread alone and need no lock.
 */
#include "engine/backend/sdl/raster_cache.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'T', 'W', 'R', 'C'};
constexpr uint32_t kFormat = 1;  // of these files and of rasteriseSvg()'s fitting, resampling and mirroring
constexpr const char* kSuffix = ".raster";

#pragma pack(push, 1)
// Written to disk as raw bytes, so the field order and the packing are the file format: 36 bytes,
// in the machine's own byte order. A change here needs a new kFormat, or old files would be
// misread.
struct Header {
    char magic[4];
    uint32_t format;
    uint32_t rasteriser;  // SDL_image's version: another may draw other pixels
    uint64_t textHash;
    uint16_t w, h;
    uint8_t flips;
    uint8_t pad[3];
    uint64_t pixelHash;
};
#pragma pack(pop)

// Asks the library loaded at run time, not the headers compiled against. Version 2.6.3 becomes
// 0x020603.
uint32_t rasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return uint32_t(v->major) << 16 | uint32_t(v->minor) << 8 | v->patch;
}

// Order matters: the running value and the new one are treated differently, so 200 x 100 and 100 x
// 200 get different names.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

// Damage shows as a changed word: eight bytes at a time is fast enough to check a 2 MB raster on each read.
uint64_t hashPixels(const uint8_t* p, size_t n) {
    uint64_t h = n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        // memcpy reads the word without requiring p to be aligned.
        std::memcpy(&v, p + i, 8);
        h = (h ^ v) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    // The tail that fills no whole word: 12 bytes are one word and four single steps.
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

}  // namespace

RasterCache::RasterCache(fs::path folder, uint64_t capBytes) : folder_(std::move(folder)), cap_(capBytes) {}

RasterCache::~RasterCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

fs::path RasterCache::defaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over, as the XDG specification asks, and HOME is tried
    // instead.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tumbleward" / "rasters";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".cache" / "tumbleward" / "rasters";
    return {};
}

uint64_t RasterCache::hashText(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return mix(h, text.size());
}

// The format and the rasteriser's version are part of the name, so after an upgrade old files are
// simply not looked up and age until eviction takes them.
fs::path RasterCache::fileFor(uint64_t textHash, int w, int h, uint8_t flips) const {
    uint64_t k = mix(mix(mix(mix(textHash, uint64_t(w)), uint64_t(h)), flips), uint64_t(kFormat) << 32 | rasteriserVersion());
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(k));
    return folder_ / (std::string(name) + kSuffix);
}

uint64_t RasterCache::hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
}

uint64_t RasterCache::misses() const {
    std::lock_guard lock(mutex_);
    return misses_;
}

SDL_Surface* RasterCache::load(uint64_t textHash, int w, int h, uint8_t flips) {
    if (w < 1 || h < 1) return nullptr;
    const fs::path file = fileFor(textHash, w, h, flips);
    // Takes the mutex itself, so it must not be called with the lock held.
    auto miss = [this] {
        std::lock_guard lock(mutex_);
        ++misses_;
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return miss();
    const size_t pixels = size_t(w) * size_t(h) * 4;
    Header hd{};
    SDL_Surface* s = nullptr;
    const char* why = nullptr;
    // The order of these tests matters: the header must be whole before its fields mean anything,
    // and the surface is made only once they match. When the surface cannot be made the file is
    // not to blame, so that case returns without removing it.
    if (!in.read(reinterpret_cast<char*>(&hd), sizeof hd)) why = "short";
    else if (std::memcmp(hd.magic, kMagic, 4) != 0) why = "not a raster";
    else if (hd.format != kFormat || hd.rasteriser != rasteriserVersion()) why = "stale";
    else if (hd.textHash != textHash || hd.w != w || hd.h != h || hd.flips != flips) why = "of another picture";
    else if (!(s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888))) return miss();
    else {
        // The file holds rows packed, as a 32-bit surface does.
        auto* px = static_cast<uint8_t*>(s->pixels);
        // The file must end exactly with the pixels: a 2 x 2 raster is 36 + 16 = 52 bytes. The
        // peek catches anything longer.
        if (size_t(s->pitch) != size_t(w) * 4 || !in.read(reinterpret_cast<char*>(px), std::streamsize(pixels)) ||
            in.peek() != EOF)
            why = "short or long";
        else if (hashPixels(px, pixels) != hd.pixelHash)
            why = "damaged";
    }
    if (why) {
        if (s) SDL_FreeSurface(s);
        in.close();
        log::warn("Raster cache: ", file.filename().string(), " is ", why, "; it is made again");
        std::error_code ec;
        fs::remove(file, ec);
        return miss();
    }
    in.close();
    std::error_code ec;
    // A failure here is ignored: the raster is still good and merely looks older to evict().
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // eviction spares what is used
    std::lock_guard lock(mutex_);
    ++hits_;
    return s;
}

void RasterCache::store(uint64_t textHash, int w, int h, uint8_t flips, const SDL_Surface* s) {
    // Only the layout that load() recreates is accepted, and only surfaces whose pixels can be
    // read without locking, since s is const.
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w != w || s->h != h || SDL_MUSTLOCK(s)) return;
    Write job;
    job.file = fileFor(textHash, w, h, flips);
    const size_t pixels = size_t(w) * size_t(h) * 4;
    job.bytes.resize(sizeof(Header) + pixels);
    uint8_t* out = job.bytes.data() + sizeof(Header);
    for (int y = 0; y < h; ++y)
        std::memcpy(out + size_t(y) * w * 4, static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    size_t(w) * 4);
    Header hd{};
    std::memcpy(hd.magic, kMagic, 4);
    hd.format = kFormat;
    hd.rasteriser = rasteriserVersion();
    hd.textHash = textHash;
    hd.w = uint16_t(w);
    hd.h = uint16_t(h);
    hd.flips = flips;
    hd.pixelHash = hashPixels(out, pixels);
    std::memcpy(job.bytes.data(), &hd, sizeof hd);
    // evict() could not keep a file larger than the whole cap, so it is not queued.
    if (job.bytes.size() > cap_) return;
    std::lock_guard lock(mutex_);
    // With nothing pending one raster of any size up to the cap is taken. Otherwise the limit
    // holds: at 1080 x 1920 a raster is about 8.3 MB, so two fit in 20 MiB and a third is dropped.
    // The one being written still counts.
    if (stop_ || (queuedBytes_ && queuedBytes_ + job.bytes.size() > kMaxQueuedBytes)) return;
    queuedBytes_ += job.bytes.size();
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

void RasterCache::flush() {
    std::unique_lock lock(mutex_);
    // writing_ covers the job that has left the queue but is not yet on disk.
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void RasterCache::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, all written
        Write job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        // The disk work runs unlocked so that load() and store() do not wait for it.
        lock.unlock();
        write(job);
        // Read before the job is emptied, as queuedBytes_ must fall by exactly what store() added.
        const size_t written = job.bytes.size();
        job = {};  // its memory goes before the next is taken
        lock.lock();
        queuedBytes_ -= written;
        writing_ = false;
        idle_.notify_all();
    }
}

void RasterCache::write(const Write& job) {
    std::error_code ec;
    // After the folder could not be made, later jobs are dropped without another warning.
    if (unusable_) return;
    if (!scanned_) {
        fs::create_directories(folder_, ec);
        if (ec) {
            log::warn("Raster cache: folder '", folder_.string(), "' cannot be made (", ec.message(),
                         "); no rasters are kept");
            unusable_ = true;
            return;
        }
        // Scanned once, at the first write; afterwards the total is kept by adding each new file.
        for (auto& e : fs::directory_iterator(folder_, ec))
            if (e.path().extension() == kSuffix && e.is_regular_file(ec)) folderBytes_ += e.file_size(ec);
        scanned_ = true;
    }
    // Another run may write the same raster: each writes its own temporary and the last rename wins.
    static std::atomic<uint64_t> nextTemp{0};
    // Process id and counter keep the name unique between runs and between caches in one process.
    // It lacks the .raster suffix, so neither the scan nor evict() counts it. Being in the same
    // folder, it can be renamed in one step, and a reader sees a whole file or none.
    fs::path temp = folder_ / (".tmp-" + std::to_string(getpid()) + "-" + std::to_string(nextTemp++));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(job.bytes.data()), std::streamsize(job.bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            log::warn("Raster cache: ", job.file.filename().string(), " cannot be written");
            return;
        }
    }
    fs::rename(temp, job.file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return;
    }
    // Only a running estimate: a replaced raster is added again and other processes' files are not
    // seen. evict() counts afresh.
    folderBytes_ += job.bytes.size();
    if (folderBytes_ > cap_) evict();
}

void RasterCache::evict() {
    // The least recently used go first, down to three quarters of the cap, so that eviction is not run on every write.
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    uint64_t total = 0;
    for (auto& e : fs::directory_iterator(folder_, ec)) {
        if (e.path().extension() != kSuffix || !e.is_regular_file(ec)) continue;
        total += e.file_size(ec);
        files.emplace_back(e.last_write_time(ec), e.path());
    }
    // Pairs sort by time first, so the oldest lead; the path only breaks ties.
    std::sort(files.begin(), files.end());
    for (auto& [when, path] : files) {
        // The default cap of 256 MiB is trimmed to 192 MiB.
        if (total <= cap_ / 4 * 3) break;
        uintmax_t size = fs::file_size(path, ec);
        // The total falls only when the file was really removed; otherwise the loop goes on to the
        // next oldest.
        if (!ec && fs::remove(path, ec)) total -= size;
    }
    folderBytes_ = total;
}

}  // namespace tw
