#pragma once
// Screenshots as PNG files, written in the background on a few threads so a headless run does not wait for
// compression.
// The pixels are kept exactly (8-bit RGB); the encoding favours speed over size.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw {

// Writes rows of 8-bit RGB (top row first, `pitch` bytes apart) to an open file as a PNG. False on a write error.
bool encodePng(std::FILE* out, const uint8_t* rgb, int width, int height, size_t pitch);

class PngWriter {
public:
    PngWriter() = default;
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Creates the file's folder and the file now (false, logged, when it cannot) and writes the picture
    // later; rgb holds height rows of width * 3 bytes.
    bool write(const std::filesystem::path& png, std::vector<uint8_t> rgb, int width, int height);
    // A buffer of that many bytes for the next picture: one already written is reused, so that a screenshot does
    // not fault in fresh pages.
    std::vector<uint8_t> buffer(size_t bytes);
    // Waits until every picture is written; false when one could not be since the last call (each logged).
    bool finish();

private:
    struct Job {
        std::filesystem::path file;
        std::FILE* out;
        std::vector<uint8_t> rgb;
        int width, height;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    size_t busy_ = 0;  // pictures being encoded
    bool stopping_ = false;
    std::vector<std::string> errors_;
    std::vector<uint8_t> spare_;
    std::vector<std::thread> workers_;  // started as pictures come, a few at most
};

}  // namespace tw
