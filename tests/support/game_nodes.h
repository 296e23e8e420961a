#pragma once
// Tests that build nodes by hand give them the context a game's scene would: a behaviour reads its game from
// its node's context, not from the name it was created by.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw::game::testing {

// The component registered as `name` ("EarDoctor::Menu"), added to n after n is given the context of the game
// the name belongs to (when n has no game's context yet).
inline Component* addAsGame(Node& n, std::string_view name) {
    const TypeInfo* info = TypeRegistry::instance().find(name);
    EXPECT_NE(info, nullptr) << name;
    if (!info) return nullptr;
    if (auto game = gameOfClassName(name); game && !gameOfNode(n)) n.setContext(std::string(contextName(*game)));
    return n.addComponent(*info);
}

}  // namespace tw::game::testing
