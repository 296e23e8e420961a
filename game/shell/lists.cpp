/*
 * Converts between the comma-joined text of the store and a vector of entries; entries are not
 * escaped, so none may contain a comma.
 */
#include "game/shell/lists.h"

namespace tw::game {

std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string joinList(const std::vector<std::string>& entries) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The comma goes before each entry but the first, so none trails. An empty vector gives
        // "", which splits back into one empty entry.
        if (i) out += ',';
        out += entries[i];
    }
    return out;
}

std::string repeatedList(std::string_view entry, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        out += entry;
    }
    return out;
}

}  // namespace tw::game
