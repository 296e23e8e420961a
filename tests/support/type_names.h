#pragma once
// The names the five games register their copy of a class under, written out here rather than derived from the
// game code, so that a test using them also pins the names scene files use.
#include <string>
#include <string_view>

#include "game/variants/game_id.h"

namespace twtest {

// "Rate" for the hospital, "DentistDoctor::Rate", "EarDoctor::Rate", "HandDoctor::Rate", "FootDoctor::Rate".
std::string registeredName(tw::game::GameId game, std::string_view cls);

}  // namespace twtest
