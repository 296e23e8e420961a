/*
 * Joins a game's store scheme to an application id; the rate prompt's path tests the id first,
 * while storePageUrl joins whatever it is given.
 */
#include "game/meta/store_link.h"

#include "engine/core/log.h"
#include "game/variants/variant_table.h"
#include "platform/platform.h"

namespace tw::game {
bool isValidPackageName(std::string_view id) { return isPackageName(id); }

std::string storePageUrl(GameId game, std::string_view applicationId) {
    return std::string(variant(game).storeScheme) + std::string(applicationId);
}

std::string ratePageUrl(GameId game, std::string_view applicationId) {
    if (!isValidPackageName(applicationId)) {
        // The log line carries the id's length, not its text.
        log::error(contextName(game), ": the application id (", applicationId.size(),
                   " characters) is not a package name; the rate prompt opens no store page");
        return {};
    }
    return storePageUrl(game, applicationId);
}

}  // namespace tw::game
