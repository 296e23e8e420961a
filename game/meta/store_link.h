#pragma once
// The application's store page, as the rate prompt and the menu's rate button open it.
#include <string>
#include <string_view>

#include "game/variants/game_id.h"

namespace tw::game {

// An Android package name: two or more dot-separated segments, each a letter followed by letters, digits or
// underscores ("com.tumbleward.kids"); at most 255 characters.
bool isValidPackageName(std::string_view id);

// The game's store scheme (its variant row: "bazaar://details?id=" in the hand game, "market://details?id="
// elsewhere) followed by the id, as it is; callers check the id first.
std::string storePageUrl(GameId game, std::string_view applicationId);

// The store page of `applicationId` for `game`'s rate prompt; "" (after an error log line) when the id is not
// a package name, so nothing malformed is ever handed to the system.
std::string ratePageUrl(GameId game, std::string_view applicationId);

}  // namespace tw::game
