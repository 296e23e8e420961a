/*
 * Encodes RGB pictures as PNG with zlib on a small pool of threads. write() opens the file and
 * queues a job, run() encodes it with the mutex released and closes the file, and finish() waits
 * for both the queue and the workers before it logs what failed. One mutex guards the queue, the
 * busy count, the errors, the spare buffer and the thread list. A single condition variable serves
 * producers, workers and finish(), so every change wakes all of them.
 */
#include "engine/backend/sdl/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace tw {

namespace {
constexpr size_t kMaxQueued = 4;  // pictures waiting; the game holds back rather than piling up memory
// A script's screenshots come in bursts (a phase's start and end): one thread made the last of them wait.
size_t writerThreads() { return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 3); }

// PNG integers are big-endian: a width of 1080 (0x438) is written as 00 00 04 38.
void put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// A PNG chunk is length, type, data and CRC. The length counts the data alone, while the CRC
// covers type and data. An empty chunk (IEND) has to skip the second crc32 call, because zlib
// answers a null buffer with the initial value and the type's sum would be lost.
bool chunk(std::FILE* out, const char* type, const uint8_t* data, size_t size) {
    uint8_t head[8];
    put32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size) crc = crc32(crc, data, uInt(size));
    uint8_t tail[4];
    put32(tail, uint32_t(crc));
    return std::fwrite(head, 1, 8, out) == 8 && (size == 0 || std::fwrite(data, 1, size, out) == size) &&
           std::fwrite(tail, 1, 4, out) == 4;
}
}  // namespace

bool encodePng(std::FILE* out, const uint8_t* rgb, int width, int height, size_t pitch) {
    if (width <= 0 || height <= 0) return false;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t ihdr[13];
    put32(ihdr, uint32_t(width));
    put32(ihdr + 4, uint32_t(height));
    ihdr[8] = 8;   // bits per sample
    ihdr[9] = 2;   // RGB
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // not interlaced
    if (std::fwrite(signature, 1, 8, out) != 8 || !chunk(out, "IHDR", ihdr, sizeof ihdr)) return false;

    // Every row "sub"-filtered and run-length coded: the flat colours of the game's screens compress well
    // that way at a fraction of the default effort.
    size_t rowBytes = size_t(width) * 3;
    // Each row gains one byte for its filter type: 1080 x 1920 gives 3241 * 1920 = 6,222,720
    // bytes.
    const size_t filteredBytes = (rowBytes + 1) * size_t(height);
    std::unique_ptr<uint8_t[]> filtered(new uint8_t[filteredBytes]);  // every byte is written: not cleared first
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb + size_t(y) * pitch;
        uint8_t* o = filtered.get() + size_t(y) * (rowBytes + 1);
        // Filter type 1, "sub": each byte is stored less the same channel of the pixel to its
        // left, modulo 256, so 5 after 250 becomes 11. The first pixel has no left neighbour and
        // is copied as it is. Flat areas turn into runs of zeros, which Z_RLE packs well.
        o[0] = 1;
        std::memcpy(o + 1, row, 3);
        for (size_t i = 3; i < rowBytes; ++i) o[1 + i] = uint8_t(row[i] - row[i - 3]);
    }
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
    // With deflateBound's room a single deflate call can finish the stream, so any result but
    // Z_STREAM_END is a failure.
    std::vector<uint8_t> packed(deflateBound(&z, uLong(filteredBytes)));
    z.next_in = filtered.get();
    z.avail_in = uInt(filteredBytes);
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    int rc = deflate(&z, Z_FINISH);
    size_t n = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return false;
    return chunk(out, "IDAT", packed.data(), n) && chunk(out, "IEND", nullptr, 0) && std::fflush(out) == 0;
}

// finish() comes first so that the last errors are still logged and the workers find an empty
// queue when stopping_ wakes them.
PngWriter::~PngWriter() {
    finish();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
}

bool PngWriter::write(const std::filesystem::path& png, std::vector<uint8_t> rgb, int width, int height) {
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    // Opened on the caller's thread so that a bad path is reported at once; from here the job
    // carries the handle and run() closes it.
    std::FILE* out = std::fopen(png.string().c_str(), "wb");
    if (!out) {
        log::error("Screenshot ", png.string(), ": cannot write it (", std::strerror(errno), ")");
        return false;
    }
    std::unique_lock lock(mutex_);
    // Pictures already being encoded do not count here: run() takes them off the queue first and
    // then wakes this wait.
    changed_.wait(lock, [this] { return jobs_.size() < kMaxQueued; });
    jobs_.push_back({png, out, std::move(rgb), width, height});
    // A thread is added only when pictures waiting and in work outnumber the threads: one busy
    // thread and one new job make 2 > 1, so a second starts.
    if (workers_.size() < writerThreads() && jobs_.size() + busy_ > workers_.size())
        workers_.emplace_back([this] { run(); });
    lock.unlock();
    changed_.notify_all();
    return true;
}

std::vector<uint8_t> PngWriter::buffer(size_t bytes) {
    std::vector<uint8_t> b;
    {
        // The swap hands the spare over and leaves an empty one behind. Old pixels are not
        // cleared, so the caller has to write every byte.
        std::lock_guard lock(mutex_);
        b.swap(spare_);
    }
    b.resize(bytes);
    return b;
}

bool PngWriter::finish() {
    std::unique_lock lock(mutex_);
    // busy_ matters as well as the queue, since a job leaves the queue before it is encoded.
    changed_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
    std::vector<std::string> errors;
    errors.swap(errors_);
    lock.unlock();
    // Logged here, on the caller's thread, where log sinks expect their lines.
    for (auto& e : errors) log::error(e);
    return errors.empty();
}

void PngWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tests the queue and not stopping_, so a worker leaves only once no picture waits.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        lock.unlock();
        changed_.notify_all();
        bool ok = encodePng(job.out, job.rgb.data(), job.width, job.height, size_t(job.width) * 3);
        // fclose stands first in the condition so that the file is closed after a failed encode
        // too; a failure while closing also counts.
        ok = std::fclose(job.out) == 0 && ok;
        std::string why = ok ? "" : std::strerror(errno);
        lock.lock();
        --busy_;
        // Keeps the larger of the two buffers for buffer() to hand out; the other is freed with
        // the job.
        if (spare_.capacity() < job.rgb.capacity()) spare_.swap(job.rgb);
        if (!ok) errors_.push_back("Screenshot " + job.file.string() + ": cannot write it (" + why + ")");
        changed_.notify_all();
    }
}

}  // namespace tw
