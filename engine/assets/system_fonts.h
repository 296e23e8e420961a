#pragma once
// Faces from Debian's font packages that every text can count on (scripts/install-deps.sh installs them,
// the .deb depends on them). The game's own fonts/<name>.ttf come first where a text names one.
#include <filesystem>
#include <vector>

namespace tw::fonts {

// The face of texts that name no font: a rounded face for early readers (fonts-comfortaa, else
// fonts-sil-andika); DejaVu Sans when neither is installed.
const std::filesystem::path& defaultFace();

// Faces for letters a text's own face lacks, tried in order: an Arabic-script face for Persian
// (Noto Sans Arabic, fonts-noto-core), then DejaVu Sans, which has nearly everything.
const std::vector<std::filesystem::path>& fallbackFaces();

// DejaVu Sans (fonts-dejavu-core): what a face that cannot be opened is replaced by.
const std::filesystem::path& lastResortFace();

}  // namespace tw::fonts
