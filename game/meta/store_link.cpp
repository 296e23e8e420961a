#include "game/meta/store_link.h"

#include "engine/core/log.h"
#include "game/variants/variant_table.h"

namespace tw::game {
namespace {
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool isValidPackageName(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int segments = 0;
    size_t start = 0;
    while (start <= id.size()) {
        size_t end = id.find('.', start);
        if (end == std::string_view::npos) end = id.size();
        std::string_view seg = id.substr(start, end - start);
        if (seg.empty() || !letter(seg[0])) return false;
        for (char c : seg)
            if (!letter(c) && !digit(c) && c != '_') return false;
        ++segments;
        start = end + 1;
    }
    return segments >= 2;
}

std::string storePageUrl(GameId game, std::string_view applicationId) {
    return std::string(variant(game).storeScheme) + std::string(applicationId);
}

std::string ratePageUrl(GameId game, std::string_view applicationId) {
    if (!isValidPackageName(applicationId)) {
        log::error(contextName(game), ": the application id (", applicationId.size(),
                   " characters) is not a package name; the rate prompt opens no store page");
        return {};
    }
    return storePageUrl(game, applicationId);
}

}  // namespace tw::game
