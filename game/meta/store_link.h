#pragma once
// The store-page link of the rate prompt.
#include <string>
#include <string_view>

#include "game/variants/game_id.h"

namespace tw::game {

// An Android package name: two or more dot-separated segments, each a letter followed by letters, digits or
// underscores ("com.tumbleward.kids"); at most 255 characters.
bool isValidPackageName(std::string_view id);

// The rate prompt's link prefix: "bazaar://details?id=" in the hand game, "market://details?id=" elsewhere.
std::string_view rateLinkPrefix(GameId game);

// The store page of `applicationId` for `game`'s rate prompt; "" (after an error log line) when the id is not
// a package name, so nothing malformed is ever handed to the system.
std::string ratePageUrl(GameId game, std::string_view applicationId);

}  // namespace tw::game
