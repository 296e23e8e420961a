// Unlock lists are stored as comma-joined text that a player can edit: any text splits into entries that
// join back into the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/shell/lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = tw::game::splitList(text);
    size_t commas = 0;
    for (char c : text) commas += c == ',';
    if (entries.size() != commas + 1) std::abort();
    for (const auto& e : entries)
        if (e.find(',') != std::string::npos) std::abort();
    if (tw::game::joinList(entries) != text) std::abort();
    return 0;
}
