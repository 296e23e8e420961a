#pragma once
// Saving a picture the child made: the PNG goes into the game's data folder, then a copy into the device's
// pictures folder. Each file is written under a temporary name and linked to a free final name, so a full disk
// or a stopped run leaves no half picture, and an earlier picture of the same name is never replaced
// ("Smile.png", then "Smile-2.png"...).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tw::game {

// Writes the picture's PNG to an open file; false when it could not.
using PngWrite = std::function<bool(std::FILE*)>;

enum class SaveProblem {
    None,
    BadName,        // a folder or picture name that would leave its folder, or none
    PrivateFailed,  // the data folder could not take the picture: nothing was written
    NoGallery,      // no pictures folder: the picture is only in the data folder
    GalleryFailed,  // the copy could not be made: the picture is only in the data folder
};

struct SaveOutcome {
    SaveProblem problem = SaveProblem::None;
    std::filesystem::path privateFile;  // "" when not written
    std::filesystem::path galleryFile;  // "" when not copied
    std::string reason;                 // why it failed, for the log
};

// One entry of a folder: 1 to 64 letters, digits, spaces, '_', '-' or '.', not starting with '.' or a space.
bool isPictureName(std::string_view name);

// dataDir / directoryName / pictureName.png, then galleryFolder / directoryName / pictureName.png (the gallery
// folder as the platform reports it, "" for none; joined with a separator whether or not it ends in one).
SaveOutcome savePictureFiles(const PngWrite& write, const std::filesystem::path& dataDir,
                             const std::string& galleryFolder, const std::string& directoryName,
                             const std::string& pictureName);

}  // namespace tw::game
