/*
 * Creates a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <system_error>

namespace twtest {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view label) {
    std::string pattern = (fs::temp_directory_path() / (std::string(label) + "-XXXXXX")).string();
    // mkdtemp replaces the X's inside pattern itself, so afterwards it holds the real path; path_
    // stays empty on failure.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        return;
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
}

fs::path TempDir::write(const fs::path& relative, std::string_view content) const {
    fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

}  // namespace twtest
