/*
 * Puts a game's class prefix in front of a class name, using a fixed table; Ear and "Menu" give
 * "EarDoctor::Menu".
 */
#include "support/type_names.h"

#include <gtest/gtest.h>

namespace twtest {

using tw::game::GameId;

namespace {

struct Prefix {
    GameId game;
    const char* prefix;
};
constexpr Prefix kPrefixes[] = {{GameId::Hospital, ""},
                                {GameId::Dentist, "DentistDoctor::"},
                                {GameId::Ear, "EarDoctor::"},
                                {GameId::Hand, "HandDoctor::"},
                                {GameId::Foot, "FootDoctor::"}};

}  // namespace

std::string registeredName(GameId game, std::string_view cls) {
    for (auto& p : kPrefixes)
        if (p.game == game) return p.prefix + std::string(cls);
    // A game without a row fails the test, yet the bare name is returned so the caller can
    // continue.
    ADD_FAILURE() << "no registered prefix for game " << int(game);
    return std::string(cls);
}

}  // namespace twtest
