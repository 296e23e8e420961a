// Clip lengths are read from sound file headers that ship with the game or come from mods later.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)tw::soundLength(bytes);
    size_t half = size / 2;
    (void)tw::soundLength(bytes.substr(0, half), bytes.substr(half), size + 1000);
    return 0;
}
