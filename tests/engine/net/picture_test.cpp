/*
 * Feeds the picture decoder sound, damaged and lying PNG and JPEG bytes, and checks both the
 * result and the logged reason for each refusal. The bad inputs are mostly made by encoding a
 * small real picture and then patching, cutting or extending its bytes, so that each one fails for
 * a single known reason. A table of cases covers acceptance and refusal, and separate tests
 * compare pixels and read sizes from the header alone.
 */
#include "engine/backend/sdl/picture_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "picture_samples.h"

namespace tw {
namespace {

using Bytes = std::vector<uint8_t>;
using test::Encoding;
using test::encodeSample;

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Takes the first part by value, so the caller's bytes stay unchanged.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit. The subtraction turns the low bit into
// a mask of all ones or all zeros, so the polynomial is applied only when that bit is set. No
// input gives 0.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores numbers with the high byte first: 100000 is 0x000186A0 and becomes 00 01 86 A0.
void putBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

// A real PNG whose IHDR (with a correct CRC, so only the size is a lie) claims w×h.
Bytes pngClaiming(uint32_t w, uint32_t h) {
    Bytes png = encodeSample(4, 4, Encoding::Png);
    putBe32(&png[16], w);
    putBe32(&png[20], h);
    // Must follow both size writes, because the checksum covers them. After the 8-byte signature
    // and 4-byte length, the chunk type starts at 12 and its 13 data bytes at 16, so 17 bytes are
    // summed and the CRC sits at 29.
    putBe32(&png[29], crc32(&png[12], 17));
    return png;
}

// Starts after the two-byte start marker, so 0 can only mean not found. This is a plain byte
// search that does not skip segments: use it on fresh encoder output, not on the decoy picture
// below.
size_t findFrameHeader(const Bytes& jpeg) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
    return 0;
}

Bytes jpegClaiming(uint16_t w, uint16_t h) {
    Bytes jpeg = encodeSample(16, 8, Encoding::Jpeg);
    size_t sof = findFrameHeader(jpeg);
    // A frame header holds its marker, length and precision in the first five bytes, then the
    // height before the width. JPEG segments have no checksum, so nothing else needs patching.
    jpeg[sof + 5] = uint8_t(h >> 8), jpeg[sof + 6] = uint8_t(h);
    jpeg[sof + 7] = uint8_t(w >> 8), jpeg[sof + 8] = uint8_t(w);
    return jpeg;
}

// An APP1 segment (as EXIF thumbnails are) carrying bytes that look like a frame header for 5000×5000:
// a walker that scans for markers instead of skipping segments would read the wrong size.
Bytes jpegWithDecoyFrameHeader() {
    Bytes jpeg = encodeSample(16, 8, Encoding::Jpeg);
    Bytes app1 = {0xFF, 0xE1, 0x00, 0x0D, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x13, 0x88, 0x13, 0x88, 0x03, 0x01};
    // Goes directly after the start marker, so the decoy comes before the real frame header and a
    // careless reader meets it first.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

Bytes pseudoRandom(size_t n, unsigned seed) {
    Bytes b(n);
    // A fixed seed gives the same bytes on every run. The result is taken from bit 16 up because
    // the low bits of such a generator repeat after very few steps.
    for (auto& x : b) x = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    return b;
}

struct Case {
    std::string name;
    Bytes bytes;
    // Empty braces keep the default limits, which must be tight enough by themselves to refuse the
    // 5000x5000 JPEG.
    PictureLimits limits;
    int width = 0, height = 0;  // 0: must be refused
    std::string logged;         // refusal reason that must be logged
};

std::vector<Case> cases() {
    const Bytes png = encodeSample(5, 3, Encoding::Png);
    const Bytes jpeg = encodeSample(16, 8, Encoding::Jpeg);
    const Bytes pngSignature(png.begin(), png.begin() + 8);
    Bytes corruptPng = png;
    // The IHDR chunk ends at byte 33 and the closing IEND chunk is the last 12 bytes. Damage
    // between them leaves the size readable, so the refusal has to come from decoding the data.
    for (size_t i = 45; i < 60 && i < corruptPng.size() - 12; ++i) corruptPng[i] ^= 0x5A;
    // The expected reasons show which check must stop each input: signature, then header, then
    // size, then decoding. A PNG cut at 20 bytes has its width but no height, whereas one cut at
    // half its length has a full header and fails later.
    return {
        {"png", png, {}, 5, 3, ""},
        {"jpeg", jpeg, {}, 16, 8, ""},
        {"jpeg with a decoy frame header in an app segment", jpegWithDecoyFrameHeader(), {}, 16, 8, ""},
        {"png exactly at the limits", png, {5, 3}, 5, 3, ""},
        {"empty", {}, {}, 0, 0, "not a PNG or JPEG"},
        {"gif", concat(text("GIF89a"), {0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00}), {}, 0, 0, "not a PNG or JPEG"},
        {"bmp", concat(text("BM"), pseudoRandom(60, 1)), {}, 0, 0, "not a PNG or JPEG"},
        {"svg", text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>"), {}, 0, 0,
         "not a PNG or JPEG"},
        {"png cut inside its header", Bytes(png.begin(), png.begin() + 20), {}, 0, 0, "too short"},
        {"png cut inside its data", Bytes(png.begin(), png.begin() + png.size() / 2), {}, 0, 0, "does not decode"},
        {"png with corrupted data", corruptPng, {}, 0, 0, "does not decode"},
        {"png claiming 100000x100000", pngClaiming(100000, 100000), {}, 0, 0, "larger than"},
        {"png claiming 2^31 wide", pngClaiming(0x80000000u, 1), {}, 0, 0, "invalid size"},
        {"png claiming zero height", pngClaiming(4, 0), {}, 0, 0, "invalid size"},
        {"png over the caller's limits", png, {4, 4}, 0, 0, "larger than"},
        {"jpeg claiming 5000x5000", jpegClaiming(5000, 5000), {}, 0, 0, "larger than"},
        {"jpeg cut before its frame header", Bytes(jpeg.begin(), jpeg.begin() + 6), {}, 0, 0, "ends before"},
        {"jpeg segment longer than the file", {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0x00, 0x00}, {}, 0, 0,
         "ends before"},
        {"jpeg scan before any frame header", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x00}, {}, 0, 0,
         "no frame header"},
        {"garbage after a png signature", concat(pngSignature, pseudoRandom(300, 2)), {}, 0, 0, "IHDR"},
        {"garbage after a jpeg signature", concat({0xFF, 0xD8, 0xFF}, pseudoRandom(300, 3)), {}, 0, 0, "JPEG"},
    };
}

TEST(PictureDecode, AcceptsOnlySoundPngAndJpegWithinLimits) {
    // encodeSample() returns nothing when it fails, and cases() slices fixed offsets out of its
    // result, so the encoders are checked before the table is built.
    ASSERT_FALSE(encodeSample(5, 3, Encoding::Png).empty()) << SDL_GetError();
    ASSERT_FALSE(encodeSample(16, 8, Encoding::Jpeg).empty()) << SDL_GetError();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps an earlier refusal from satisfying a later one.
        log::Capture logged;
        auto picture = decodePicture(c.bytes, c.limits);
        if (c.width == 0) {
            EXPECT_FALSE(picture.has_value());
            EXPECT_TRUE(logged.contains("picture refused")) << "refusal not logged";
            EXPECT_TRUE(logged.contains(c.logged)) << "expected a log line containing: " << c.logged;
            continue;
        }
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        // Rows are packed with no padding, four bytes to a pixel.
        EXPECT_EQ(picture->rgba.size(), size_t(c.width) * c.height * 4);
        EXPECT_TRUE(logged.lines().empty());
    }
}

TEST(PictureDecode, PngPixelsArriveAsRgbaRows) {
    auto picture = decodePicture(encodeSample(5, 3, Encoding::Png));
    ASSERT_TRUE(picture.has_value());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(picture->rgba[(y * 5 + x) * 4 + c], test::sampleChannel(x, y, c))
                    << "pixel " << x << "," << y << " channel " << c;
}

TEST(PictureDecode, JpegPixelsAreCloseToTheOriginal) {
    auto picture = decodePicture(encodeSample(16, 8, Encoding::Jpeg));
    ASSERT_TRUE(picture.has_value());
    int worst = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t* p = &picture->rgba[(y * 16 + x) * 4];
            // JPEG has no alpha channel, so the decoder must fill in full opacity exactly; just
            // the three colour channels get a tolerance.
            EXPECT_EQ(p[3], 255);
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(p[c]) - test::sampleChannel(x, y, c)));
        }
    EXPECT_LT(worst, 16);  // lossy, but the same picture
}

TEST(PictureHeader, ReadsSizeWithoutDecoding) {
    // The header reader reports a width that the decoder's default limits would refuse, and
    // succeeds although the data holds only a 4x4 picture.
    auto png = readPictureHeader(pngClaiming(100000, 7));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->format, PictureFormat::Png);
    EXPECT_EQ(png->width, 100000);
    EXPECT_EQ(png->height, 7);

    auto jpeg = readPictureHeader(jpegWithDecoyFrameHeader());
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->format, PictureFormat::Jpeg);
    EXPECT_EQ(jpeg->width, 16);
    EXPECT_EQ(jpeg->height, 8);

    // The reason is an optional output: the calls above leave it out.
    std::string why;
    EXPECT_FALSE(readPictureHeader(text("GIF89a"), &why).has_value());
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace tw
