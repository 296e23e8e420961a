#include "game/util/save_picture.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace tw::game {

namespace fs = std::filesystem;

bool isPictureName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.' || name.front() == ' ') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

namespace {

constexpr int kMostNames = 1000;

// A temporary name of this process in `folder`, unique within the run.
fs::path temporaryName(const fs::path& folder, const std::string& stem) {
    static std::atomic<unsigned> counter{0};
    return folder / ("." + stem + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".part");
}

// Gives the finished temporary file the first free name of stem.png, stem-2.png, ...; the link fails rather
// than replace a file that is there.
bool linkToFreeName(const fs::path& temp, const fs::path& folder, const std::string& stem, fs::path& out,
                    std::string& reason) {
    for (int i = 1; i <= kMostNames; ++i) {
        fs::path name = folder / (stem + (i == 1 ? "" : "-" + std::to_string(i)) + ".png");
        std::error_code ec;
        fs::create_hard_link(temp, name, ec);
        if (!ec) {
            out = name;
            return true;
        }
        if (ec == std::errc::file_exists) continue;
        // A folder that takes no hard links: a rename after a look, which only a racing writer could defeat.
        if (fs::exists(name)) continue;
        fs::rename(temp, name, ec);
        if (!ec) {
            out = name;
            return true;
        }
        reason = name.string() + ": " + ec.message();
        return false;
    }
    reason = (folder / stem).string() + ": every name up to -" + std::to_string(kMostNames) + " is taken";
    return false;
}

// Writes a new picture into `folder` (made when missing); out is its name. False with a reason otherwise, and
// then nothing is left behind.
bool writeNew(const fs::path& folder, const std::string& stem, const PngWrite& write, fs::path& out,
              std::string& reason) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        reason = folder.string() + ": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    const fs::path temp = temporaryName(folder, stem);
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (!f) {
        reason = temp.string() + ": " + std::strerror(errno);
        return false;
    }
    errno = 0;
    bool ok = write(f) && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    int err = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) err = err ? err : errno;
    if (ok)
        ok = linkToFreeName(temp, folder, stem, out, reason);
    else
        reason = temp.string() + ": " + (err ? std::strerror(err) : "the picture could not be written");
    fs::remove(temp, ec);
    return ok;
}

}  // namespace

SaveOutcome savePictureFiles(const PngWrite& write, const fs::path& dataDir, const std::string& galleryFolder,
                             const std::string& directoryName, const std::string& pictureName) {
    SaveOutcome o;
    if (!isPictureName(directoryName) || !isPictureName(pictureName)) {
        o.problem = SaveProblem::BadName;
        o.reason = "the names '" + directoryName + "' and '" + pictureName + "' must each be one plain file name";
        return o;
    }
    if (dataDir.empty() || !writeNew(dataDir / directoryName, pictureName, write, o.privateFile, o.reason)) {
        if (dataDir.empty()) o.reason = "the run has no data folder";
        o.problem = SaveProblem::PrivateFailed;
        return o;
    }
    if (galleryFolder.empty()) {
        o.problem = SaveProblem::NoGallery;
        return o;
    }
    // The copy is read back from the private file, so both hold the same bytes.
    const fs::path source = o.privateFile;
    auto copy = [&source](std::FILE* out) {
        std::FILE* in = std::fopen(source.c_str(), "rb");
        if (!in) return false;
        char buf[1 << 14];
        size_t n;
        bool ok = true;
        while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) ok = std::fwrite(buf, 1, n, out) == n;
        ok = ok && !std::ferror(in);
        std::fclose(in);
        return ok;
    };
    if (!writeNew(fs::path(galleryFolder) / directoryName, pictureName, copy, o.galleryFile, o.reason))
        o.problem = SaveProblem::GalleryFailed;
    return o;
}

}  // namespace tw::game
