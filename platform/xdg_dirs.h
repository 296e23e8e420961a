#pragma once
// The user's picture folder as the freedesktop user-dirs convention names it.
#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file, with a leading $HOME expanded; "" when it is absent
// or not an absolute path.
std::string picturesDirFromUserDirs(std::string_view text, const std::string& home);

// $XDG_PICTURES_DIR, else the user-dirs.dirs entry ($XDG_CONFIG_HOME or ~/.config), else ~/Pictures;
// "" when not even a home folder is known.
std::filesystem::path xdgPicturesDir();

}  // namespace tw
