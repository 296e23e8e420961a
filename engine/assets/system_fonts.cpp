#include "engine/assets/system_fonts.h"

#include "engine/core/log.h"

namespace tw::fonts {
namespace fs = std::filesystem;

namespace {

// Comfortaa keeps DejaVu's proportions, so texts stay where their boxes put them; Andika's tall line
// (1.6 em) sets every label low in its box and is only the second choice.
constexpr const char* kReaderFaces[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",  // fonts-comfortaa
    "/usr/share/fonts/truetype/andika/Andika-Bold.ttf",        // fonts-sil-andika
};
// Not Lemonada: its descender has the wrong sign, so SDL_ttf gives it a line shorter than its letters.
constexpr const char* kArabicFaces[] = {
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",  // fonts-noto-core
};
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool installed(const char* file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

}  // namespace

const fs::path& defaultFace() {
    static const fs::path face = [] {
        for (const char* f : kReaderFaces)
            if (installed(f)) return fs::path(f);
        log::warn("No rounded reader font is installed (fonts-comfortaa or fonts-sil-andika); text uses DejaVu Sans");
        return fs::path(kDejaVu);
    }();
    return face;
}

const std::vector<fs::path>& fallbackFaces() {
    static const std::vector<fs::path> faces = [] {
        std::vector<fs::path> out;
        for (const char* f : kArabicFaces)
            if (installed(f)) {
                out.emplace_back(f);
                break;
            }
        out.emplace_back(kDejaVu);
        return out;
    }();
    return faces;
}

const fs::path& lastResortFace() {
    static const fs::path face(kDejaVu);
    return face;
}

}  // namespace tw::fonts
