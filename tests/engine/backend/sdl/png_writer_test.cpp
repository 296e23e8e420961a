// Screenshot files: every pixel comes back exactly from a standard decoder, whatever the picture's shape and
// content, and a file that cannot be made or written is reported.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/png_writer.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

struct Picture {
    const char* name;
    int width, height;
    uint8_t (*value)(int x, int y, int channel);
};

const Picture kPictures[] = {
    {"OnePixel", 1, 1, [](int, int, int c) { return uint8_t(40 + c * 90); }},
    {"OddWidthGradient", 7, 3, [](int x, int y, int c) { return uint8_t(x * 37 + y * 11 + c * 5); }},
    // Neighbours far apart in value: the row filter's differences wrap around.
    {"Noise", 33, 17, [](int x, int y, int c) { return uint8_t((x * 7919 + y * 104729 + c * 13) * 2654435761u >> 24); }},
    {"FlatScreenWithABar", 540, 96, [](int x, int y, int c) { return uint8_t(y > 40 && y < 50 && x > 100 ? 255 - c : 26 + c * 2); }},
};

class PngPictures : public ::testing::TestWithParam<Picture> {};

TEST_P(PngPictures, DecodeToTheSamePixels) {
    const Picture& p = GetParam();
    std::vector<uint8_t> rgb(size_t(p.width) * 3 * size_t(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3 + size_t(c)] = p.value(x, y, c);
    twtest::TempDir dir("png");
    std::filesystem::path file = dir / "deep/er/shot.png";
    tw::PngWriter writer;
    ASSERT_TRUE(writer.write(file, rgb, p.width, p.height));
    ASSERT_TRUE(writer.finish());

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->w, p.width);
    ASSERT_EQ(img->h, p.height);
    int wrong = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width * 3; ++x)
            wrong += static_cast<uint8_t*>(img->pixels)[y * img->pitch + x] != rgb[size_t(y) * size_t(p.width) * 3 + size_t(x)];
    SDL_FreeSurface(img);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(All, PngPictures, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngWriter, SeveralPicturesQueuedAreAllWritten) {
    twtest::TempDir dir("png");
    tw::PngWriter writer;
    for (int i = 0; i < 10; ++i)  // more than may wait at once
        ASSERT_TRUE(writer.write(dir / ("shot" + std::to_string(i) + ".png"), std::vector<uint8_t>(64 * 48 * 3, uint8_t(i * 20)), 64, 48));
    ASSERT_TRUE(writer.finish());
    for (int i = 0; i < 10; ++i) {
        SDL_Surface* img = IMG_Load((dir / ("shot" + std::to_string(i) + ".png")).c_str());
        ASSERT_NE(img, nullptr) << i;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGB24, 0);
        EXPECT_EQ(static_cast<uint8_t*>(rgb->pixels)[rgb->pitch * 47 + 63 * 3], uint8_t(i * 20)) << i;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(img);
    }
}

TEST(PngWriter, FailuresAreReportedAndLogged) {
    tw::log::Capture log;
    tw::PngWriter writer;
    // A file that cannot be made fails at once.
    EXPECT_FALSE(writer.write("/proc/no/such/dir/x.png", std::vector<uint8_t>(3, 0), 1, 1));
    EXPECT_TRUE(log.contains("/proc/no/such/dir/x.png: cannot write it"));
    EXPECT_TRUE(writer.finish());  // nothing was queued
    // One that opens but cannot take the bytes fails when waited for, and only that once.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(writer.write("/dev/full", std::vector<uint8_t>(200 * 200 * 3, 7), 200, 200));
    EXPECT_FALSE(writer.finish());
    EXPECT_TRUE(log.contains("Screenshot /dev/full: cannot write it"));
    EXPECT_TRUE(writer.finish());
}

}  // namespace
