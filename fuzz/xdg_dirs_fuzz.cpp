// user-dirs.dirs is the user's own shell-like file: any text gives an absolute folder or "", never a crash.
// Bytes before the first NUL, when there is one, are the home folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/xdg_dirs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string home = "/home/kid";
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        home = std::string(text.substr(0, nul));
        text.remove_prefix(nul + 1);
    }
    std::string dir = tw::picturesDirFromUserDirs(text, home);
    if (!dir.empty() && dir.front() != '/') std::abort();
    return 0;
}
