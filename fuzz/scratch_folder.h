#pragma once
// A temporary folder for one fuzzing process: the harnesses that read files write each input into it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace twfuzz {

inline std::filesystem::path& scratchRoot() {
    static std::filesystem::path root;
    return root;
}

// Made once, removed when the process exits (libFuzzer keeps failing inputs itself).
inline const std::filesystem::path& scratchFolder(const char* name) {
    std::filesystem::path& root = scratchRoot();
    if (root.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchRoot(), ec);
        });
    }
    return root;
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

inline void writeInput(const std::filesystem::path& p, const uint8_t* data, size_t size) {
    writeFile(p, std::string_view(reinterpret_cast<const char*>(data), size));
}

// An assets folder with an empty build list and one small sprite, for harnesses that fill in the rest.
// Bad files are logged as errors; printing them would only slow the run.
inline const std::filesystem::path& assetFolder(const char* name) {
    tw::log::setConsoleLevel(static_cast<tw::log::Level>(99));
    const auto& root = scratchFolder(name);
    writeFile(root / "build.json", R"({ "scenes": [] })");
    writeFile(root / "sprites/f/dot.svg", R"(<svg width="8" height="8"/>)");
    return root;
}

}  // namespace twfuzz
