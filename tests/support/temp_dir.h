#pragma once
// Throw-away folders for tests that need files on disk.
#include <filesystem>
#include <string>
#include <string_view>

namespace twtest {

// A fresh, empty folder under the system's temporary folder ("LABEL-XXXXXX", unique even when test programs
// run in parallel), removed with everything in it when this goes.
class TempDir {
public:
    explicit TempDir(std::string_view label = "tw");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // Writes `content` to a file below the folder, making the folders on the way; returns the file's path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) const;

private:
    std::filesystem::path path_;
};

}  // namespace twtest
