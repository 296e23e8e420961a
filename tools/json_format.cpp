// Keeps every asset JSON file in one layout (tools/json_style.h).
//   json_format --check DIR...   lists the files that are not in the layout; exit 1 if any
//   json_format --write DIR...   rewrites them in place
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "tools/json_style.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Exit code 2 is for bad usage or a missing path, 1 for files that fail, 0 for success.
    if (args.size() < 2 || (args[0] != "--check" && args[0] != "--write")) {
        std::cerr << "usage: json_format --check|--write DIR...\n";
        return 2;
    }
    bool write = args[0] == "--write";
    std::vector<fs::path> files;
    for (size_t i = 1; i < args.size(); ++i) {
        std::error_code ec;
        // A file named directly is taken whatever its extension; the .json filter applies only to
        // folder contents.
        if (fs::is_regular_file(args[i], ec)) {
            files.push_back(args[i]);
            continue;
        }
        if (!fs::is_directory(args[i], ec)) {
            std::cerr << args[i] << ": no such file or folder\n";
            // Returns before any file has been rewritten, since the whole list is gathered first.
            return 2;
        }
        for (auto& e : fs::recursive_directory_iterator(args[i]))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same between runs.
    std::sort(files.begin(), files.end());
    int unformatted = 0, broken = 0;
    for (auto& f : files) {
        // Binary mode keeps line endings as they are, so the comparison below is byte for byte.
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string out, why;
        // A file that cannot be parsed is counted and left untouched, and the rest are still
        // processed.
        if (!tw::jsonstyle::reformat(text.str(), out, why)) {
            std::cerr << f.string() << ": cannot be formatted: " << why << "\n";
            ++broken;
            continue;
        }
        if (out == text.str()) continue;
        ++unformatted;
        if (write) {
            std::ofstream(f, std::ios::binary | std::ios::trunc) << out;
            std::cout << "formatted " << f.string() << "\n";
        } else {
            std::cerr << f.string() << ": not formatted\n";
        }
    }
    if (!write && unformatted)
        std::cerr << unformatted << " file(s) not formatted; run: cmake --build --preset release --target format-assets\n";
    // Broken files fail both modes; unformatted ones fail only --check, as --write has just
    // rewritten them.
    return broken || (!write && unformatted) ? 1 : 0;
}
