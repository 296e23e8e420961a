/*
 * Works out how long a sound lasts without decoding it. soundFileLength() reads a window from each
 * end of the file and passes both to soundLength(), which tries WAV first and then Ogg. WAV needs
 * only the head, where its chunks give the format and the data size. Ogg takes the sample rate
 * from the first page in the head and the end position from the last matching page in the tail. A
 * result of nullopt means that neither parser found a usable length.
 */
#include "engine/audio/sound_file.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace tw {

namespace {

constexpr size_t kWindow = 64 * 1024;  // headers and the last Ogg page fit well inside this

// Reads a little-endian number of up to 4 bytes, starting from the highest: 44 AC 00 00 (hex)
// gives 0xAC44, or 44100. There is no bounds check here, so callers must make sure that at + bytes
// fits.
uint32_t le(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

uint64_t le64(std::string_view b, size_t at) { return uint64_t(le(b, at + 4, 4)) << 32 | le(b, at, 4); }

// Walks the chunks until "data", which settles the result at once; "fmt " must come before it, and
// a "fact" chunk counts only if it does too.
std::optional<double> wavLength(std::string_view b, uint64_t fileSize) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    uint32_t format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0, factFrames = 0;
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::string_view id = b.substr(pos, 4);
        uint64_t size = le(b, pos + 4, 4);
        size_t body = pos + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            format = le(b, body, 2);
            channels = le(b, body + 2, 2);
            rate = le(b, body + 4, 4);
            byteRate = le(b, body + 8, 4);
            blockAlign = le(b, body + 12, 2);
            bits = le(b, body + 14, 2);
            haveFmt = true;
        } else if (id == "fact" && size >= 4 && body + 4 <= b.size()) {
            factFrames = le(b, body, 4);
        } else if (id == "data") {
            if (!haveFmt || rate == 0 || channels == 0) return std::nullopt;
            // Streamed or truncated files claim more than they hold.
            uint64_t data = std::min<uint64_t>(size, fileSize > body ? fileSize - body : 0);
            bool linear = format == 1 || format == 3 || format == 0xFFFE;
            if (linear) {
                // A file with blockAlign 4, rate 44100 and 176400 data bytes has 44100 frames, so
                // it lasts 1 s. Without blockAlign the frame size comes from the channels and the
                // bits rounded up to whole bytes.
                uint64_t frameBytes = blockAlign ? blockAlign : uint64_t(channels) * ((bits + 7) / 8);
                if (frameBytes == 0) return std::nullopt;
                return double(data / frameBytes) / rate;
            }
            // For other formats bytes do not map to frames directly, so the stated frame count is
            // preferred and the average byte rate is the fallback.
            if (factFrames) return double(factFrames) / rate;
            if (byteRate) return double(data) / byteRate;
            return std::nullopt;
        }
        // Chunks are padded to an even size, and the padding byte is not part of size: a 5-byte
        // chunk moves pos by 6.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

struct OggStream {
    uint32_t serial = 0;
    double rate = 0;
    uint64_t preSkip = 0;
};

std::optional<OggStream> oggFirstPage(std::string_view b) {
    if (b.size() < 27 || b.substr(0, 4) != "OggS" || b[4] != 0) return std::nullopt;
    size_t segments = uint8_t(b[26]);
    // The segment table follows the 27 fixed header bytes, one byte per segment, and the first
    // packet starts right after it.
    size_t packet = 27 + segments;
    if (packet > b.size()) return std::nullopt;
    std::string_view p = b.substr(packet);
    OggStream s;
    s.serial = le(b, 14, 4);
    if (p.size() >= 16 && p.substr(0, 7) == std::string_view("\x01vorbis", 7)) {
        s.rate = le(p, 12, 4);
    } else if (p.size() >= 16 && p.substr(0, 8) == "OpusHead") {
        s.rate = 48000;  // Opus granules always count 48 kHz samples
        s.preSkip = le(p, 10, 2);
    } else {
        return std::nullopt;
    }
    if (s.rate <= 0) return std::nullopt;
    return s;
}

std::optional<double> oggLength(std::string_view head, std::string_view tail) {
    auto stream = oggFirstPage(head);
    if (!stream) return std::nullopt;
    // The last page of the stream carries the position of its last sample.
    for (size_t at = tail.size() < 27 ? std::string_view::npos : tail.size() - 27; at != std::string_view::npos;) {
        at = tail.rfind("OggS", at);
        if (at == std::string_view::npos) break;
        // "OggS" can also turn up inside audio data or belong to another stream, so the version
        // byte and the serial must match before the position is believed.
        if (tail[at + 4] == 0 && le(tail, at + 14, 4) == stream->serial) {
            uint64_t granule = le64(tail, at + 6);
            // All bits set means that no packet ends on this page, so the search goes on to an
            // earlier one.
            if (granule != ~uint64_t(0)) {
                if (granule < stream->preSkip) return 0.0;
                // With rate 48000 and preSkip 312, a granule of 96312 gives 2 s. The check above
                // keeps the unsigned subtraction from wrapping.
                return double(granule - stream->preSkip) / stream->rate;
            }
        }
        // Decrementing 0 would wrap round to npos.
        if (at == 0) break;
        --at;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> soundLength(std::string_view head, std::string_view tail, uint64_t fileSize) {
    if (auto w = wavLength(head, fileSize)) return w;
    return oggLength(head, tail);
}

std::optional<double> soundFileLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    auto end = in.tellg();
    if (end < 0) return std::nullopt;
    uint64_t size = uint64_t(end);
    auto readAt = [&](uint64_t from, size_t n) {
        std::string buf(n, '\0');
        // A read that came up short leaves the stream in a failed state, which would make the next
        // seek fail.
        in.clear();
        in.seekg(std::streamoff(from));
        in.read(buf.data(), std::streamsize(n));
        buf.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
        return buf;
    };
    std::string head = readAt(0, size_t(std::min<uint64_t>(size, kWindow)));
    // A small file is already complete in head, so it serves as its own tail.
    if (size <= kWindow) return soundLength(head, head, size);
    std::string tail = readAt(size - kWindow, kWindow);
    return soundLength(head, tail, size);
}

}  // namespace tw
