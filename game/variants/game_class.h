#pragma once
// A class of the five games is written once and registered under every name the games' scenes use: the bare
// name for the hospital game, "<Namespace>::Name" for the others ("SoundManager", "EarDoctor::SoundManager").
// A behaviour knows its game from its node's context, which the scene file gives ("context": "EarDoctor").
//
// A node of no game's context (engine test scenes, "Shell" prefabs loaded on their own, nodes a test builds
// without a context) acts as the hospital game's, the reference copy. A scene that names a class of one game
// inside another game's context is an authoring error: the loader reports it (and --check-assets fails); the
// behaviour still follows its node's context.
//
//   .cpp, after engine/core/reflect_builder.h:
//     TW_REGISTER_GAME_CLASS(SoundManager, "SoundManager")                      // all five games
//     TW_REGISTER_GAME_CLASS_IN(LevelSelectManager, "LevelSelectManager",
//                               GameId::Hospital, GameId::Dentist, GameId::Ear)    // only these
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "game/variants/game_id.h"

namespace tw {
class Component;
class Node;
}  // namespace tw

namespace tw::game {

// The game of the node's context; nullopt when the context is no game's.
std::optional<GameId> gameOfNode(const Node& node);
// The game a behaviour acts for: its node's, the hospital game's when the node belongs to no game.
GameId gameOf(const Component& c);

// "Name" for the hospital game, "EarDoctor::Name" for the ear game, ...
std::string gameClassName(GameId game, std::string_view name);

// Gives a registered type the names of the games listed and remembers them for the placement check.
const TypeInfo* registerGameClass(TypeInfo* info, std::string_view name, std::initializer_list<GameId> games);
// The games a type was registered for; empty for a type that is not a game class.
std::vector<GameId> gamesOfClass(const TypeInfo& type);
// The game a registered name stands for ("EarDoctor::Menu" → ear, "Menu" → hospital); nullopt for a name that
// is not a game class's.
std::optional<GameId> gameOfClassName(std::string_view usedName);

}  // namespace tw::game

#define TW_REGISTER_GAME_CLASS_IN(Class, Name, ...)                                                                \
    const ::tw::TypeInfo& Class::staticType() {                                                                    \
        static const ::tw::TypeInfo* info = ::tw::game::registerGameClass(                                         \
            ::tw::makeTypeInfo<Class>(                                                                             \
                ::tw::game::gameClassName(std::initializer_list<::tw::game::GameId>{__VA_ARGS__}.begin()[0], Name) \
                    .c_str()),                                                                                     \
            Name, {__VA_ARGS__});                                                                                  \
        return *info;                                                                                              \
    }                                                                                                              \
    namespace {                                                                                                    \
    [[maybe_unused]] const ::tw::TypeInfo& TW_CONCAT(twReg_, __COUNTER__) = Class::staticType();                   \
    }

#define TW_REGISTER_GAME_CLASS(Class, Name)                                                           \
    TW_REGISTER_GAME_CLASS_IN(Class, Name, ::tw::game::GameId::Hospital, ::tw::game::GameId::Dentist, \
                              ::tw::game::GameId::Ear, ::tw::game::GameId::Hand, ::tw::game::GameId::Foot)
