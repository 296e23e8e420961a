#pragma once
// Clip lengths read from file headers, for outputs that never decode (tests, a device that could not open).
// Understands RIFF WAVE (PCM, float, or any format with a byte rate) and Ogg Vorbis / Opus.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tw {

// head: the file's first bytes; tail: its last bytes (may overlap head); fileSize: its full size.
std::optional<double> soundLength(std::string_view head, std::string_view tail, uint64_t fileSize);
inline std::optional<double> soundLength(std::string_view whole) { return soundLength(whole, whole, whole.size()); }
// Reads only the start and the end of the file; nullopt when it cannot be read or is no known format.
std::optional<double> soundFileLength(const std::filesystem::path& file);

}  // namespace tw
