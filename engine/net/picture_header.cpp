/*
 * Reads a picture's format and pixel size from its first bytes without decoding it. The entry
 * function picks the PNG or JPEG reader by signature; PNG has its size at a fixed place, while
 * JPEG segments are stepped over until a frame header turns up. Each refusal goes through one
 * helper that fills the optional reason and yields nullopt.
 */
#include <algorithm>
#include <cstddef>

#include "engine/net/picture.h"

namespace tw {
namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

std::nullopt_t fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::optional<PictureHeader> readPng(std::span<const uint8_t> b, std::string* why) {
    // signature, then IHDR must come first: length 13, type, width, height, five single bytes, CRC
    if (b.size() < 8 + 8 + 13 + 4) return fail(why, "PNG too short for its header");
    // Points at the chunk's length field, so the type is at +4, the width at +8 and the height at
    // +12.
    const uint8_t* ihdr = b.data() + 8;
    if (be32(ihdr) != 13 || ihdr[4] != 'I' || ihdr[5] != 'H' || ihdr[6] != 'D' || ihdr[7] != 'R')
        return fail(why, "PNG does not start with an IHDR chunk");
    uint32_t w = be32(ihdr + 8), h = be32(ihdr + 12);
    // The upper bound keeps the casts to int below from overflowing.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return fail(why, "PNG has an invalid size");
    return PictureHeader{PictureFormat::Png, int(w), int(h)};
}

bool isFrameHeader(uint8_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC)
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> readJpeg(std::span<const uint8_t> b, std::string* why) {
    size_t pos = 2;  // after SOI
    const size_t n = b.size();
    while (pos < n) {
        if (b[pos] != 0xFF) return fail(why, "JPEG segment does not start with a marker");
        while (pos < n && b[pos] == 0xFF) pos++;  // fill bytes
        if (pos >= n) break;
        uint8_t marker = b[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length follows
        if (marker == 0x00 || marker == 0xD8) return fail(why, "JPEG has a misplaced marker");
        if (marker == 0xD9 || marker == 0xDA) return fail(why, "JPEG has no frame header before its data");
        // Compared as n - pos, which cannot wrap because pos never passes n.
        if (n - pos < 2) break;
        // The length counts its own two bytes: a value of 16 means 14 bytes of content, and pos +=
        // length lands on the next marker.
        size_t length = be16(b.data() + pos);
        if (length < 2) return fail(why, "JPEG segment length is invalid");
        if (n - pos < length) break;
        if (isFrameHeader(marker)) {
            // length, precision, height, width, component count
            if (length < 8) return fail(why, "JPEG frame header is too short");
            // Offsets run from the length field: two length bytes, one of precision, then height
            // before width.
            int h = be16(b.data() + pos + 3), w = be16(b.data() + pos + 5);
            if (w == 0 || h == 0) return fail(why, "JPEG has an invalid size");
            return PictureHeader{PictureFormat::Jpeg, w, h};
        }
        pos += length;
    }
    return fail(why, "JPEG ends before its frame header");
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const uint8_t> bytes, std::string* why) {
    if (bytes.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes.begin())) return readPng(bytes, why);
    // The third byte already belongs to the first marker, which is why readJpeg starts at offset
    // 2.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return readJpeg(bytes, why);
    return fail(why, "not a PNG or JPEG picture");
}

}  // namespace tw
