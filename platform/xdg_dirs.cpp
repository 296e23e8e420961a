/*
 * Finds the picture folder by trying sources in order: the environment variable, the
 * user-dirs.dirs file, then a default below the home folder. xdgPicturesDir gathers the
 * environment and reads the file, while picturesDirFromUserDirs works on text alone. A source
 * without a usable absolute path gives way to the next, and no step checks that the folder exists.
 */
#include "platform/xdg_dirs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tw {
namespace {
// Returns a view into the same text, so that text must outlive it. '\r' is cut at the end for
// files with Windows line ends.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
// An unset variable and an empty one look the same to the callers.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::string picturesDirFromUserDirs(std::string_view text, const std::string& home) {
    std::string found;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty() || line.front() == '#') continue;
        constexpr std::string_view key = "XDG_PICTURES_DIR";
        if (line.substr(0, key.size()) != key) continue;
        std::string_view rest = trim(line.substr(key.size()));
        // The key test above compares only a prefix. Requiring '=' next turns away longer names
        // such as XDG_PICTURES_DIR_OLD.
        if (rest.empty() || rest.front() != '=') continue;
        rest = trim(rest.substr(1));
        // The length test stops a lone quote from counting as both the opening and the closing
        // one.
        if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') continue;
        std::string_view value = rest.substr(1, rest.size() - 2);
        std::string path;
        // With home "/home/user", "$HOME/Pictures" becomes "/home/user/Pictures". Without a home
        // the entry is skipped, leaving an earlier one in force.
        if (value.substr(0, 5) == "$HOME") {
            if (home.empty()) continue;
            path = home + std::string(value.substr(5));
        } else {
            path = std::string(value);
        }
        // The convention's only escapes are \" and \\ .
        std::string unescaped;
        for (size_t i = 0; i < path.size(); ++i) {
            // Steps over the backslash and keeps the character after it; a backslash at the very
            // end stays as it is.
            if (path[i] == '\\' && i + 1 < path.size()) ++i;
            unescaped += path[i];
        }
        if (unescaped.empty() || unescaped.front() != '/') continue;
        found = unescaped;  // the last entry wins, as when a shell sources the file
    }
    return found;
}

std::filesystem::path xdgPicturesDir() {
    std::string direct = env("XDG_PICTURES_DIR");
    // A relative value is ignored and the search goes on with the file.
    if (!direct.empty() && direct.front() == '/') return direct;
    std::string home = env("HOME");
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream in(std::filesystem::path(config) / "user-dirs.dirs");
        // A file that cannot be opened is no error; the default below covers it.
        if (in) {
            std::ostringstream buf;
            buf << in.rdbuf();
            std::string fromFile = picturesDirFromUserDirs(buf.str(), home);
            if (!fromFile.empty()) return fromFile;
        }
    }
    if (home.empty()) return {};
    return std::filesystem::path(home) / "Pictures";
}

}  // namespace tw
