#pragma once
// A temporary folder for one fuzzing process: the harnesses that read files write each input into it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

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

}  // namespace twfuzz
