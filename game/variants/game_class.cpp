/*
 * Records which games each class is registered for and under which names, and uses that to explain
 * a class name placed in another game's node. registerGameClass() fills two maps, one by type and
 * one by name; the lookups and the placement check read them. The first use of the maps also
 * installs that check in the type registry.
 */
#include "game/variants/game_class.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/variants/per_game.h"

namespace tw::game {

namespace detail {
// Not constexpr, so reaching it while a constexpr table is evaluated is a compile error; at run
// time it prints the reason and aborts.
void perGameTableFault(const char* why) {
    std::fprintf(stderr, "per-game table: %s\n", why);
    std::abort();
}
}  // namespace detail

namespace {

struct GameClass {
    std::string name;  // without a namespace
    std::vector<GameId> games;
};

struct GameClasses {
    std::map<const TypeInfo*, GameClass> classes;
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, GameId, std::less<>> byName;
};

std::string placementProblem(const TypeInfo& type, std::string_view usedName, const Node& node);

// Registrations run from static initialisers in several source files, whose order is not fixed, so
// the maps are built on first use instead of being a plain global.
GameClasses& gameClasses() {
    static GameClasses* classes = [] {
        TypeRegistry::instance().setPlacementCheck(placementProblem);
        return new GameClasses;  // lives as long as the registered types
    }();
    return *classes;
}

std::string placementProblem(const TypeInfo& type, std::string_view usedName, const Node& node) {
    std::optional<GameId> named = gameOfClassName(usedName);
    std::optional<GameId> placed = gameOfNode(node);
    // An empty answer means no problem. A name or node that belongs to no game passes too,
    // although gameOf() treats such a node as the hospital's.
    if (!named || !placed || *named == *placed) return {};
    std::string fix = "that game has no such class";
    // "Menu" on an ear node yields "write 'EarDoctor::Menu'" if the class is registered for the
    // ear game; otherwise the default text stays.
    if (auto it = gameClasses().classes.find(&type); it != gameClasses().classes.end())
        for (GameId g : it->second.games)
            if (g == *placed) fix = "write '" + gameClassName(g, it->second.name) + "'";
    return "'" + std::string(usedName) + "' is a class of the " + std::string(contextName(*named)) +
           " game, but the node belongs to the " + std::string(contextName(*placed)) + " game (" + fix +
           "); it acts for the " + std::string(contextName(*placed)) + " game";
}

}  // namespace

std::optional<GameId> gameOfNode(const Node& node) { return gameFromContext(node.context()); }

GameId gameOf(const Component& c) { return gameOfNode(c.node()).value_or(GameId::Hospital); }

std::string gameClassName(GameId game, std::string_view name) {
    std::string_view ns = gameNamespace(game);
    return ns.empty() ? std::string(name) : std::string(ns) + "::" + std::string(name);
}

const TypeInfo* registerGameClass(TypeInfo* info, std::string_view name, std::initializer_list<GameId> games) {
    GameClasses& classes = gameClasses();
    GameClass& mine = classes.classes[info];
    mine.name = std::string(name);
    for (GameId g : games) {
        std::string full = gameClassName(g, name);
        // The type already carries one of these names, the first listed game's when the macro made
        // it, so only the others are added.
        if (full != info->name) TypeRegistry::instance().addName(*info, full);
        // emplace keeps the first entry, so a repeated name stays with the game that registered it
        // first.
        classes.byName.emplace(full, g);
        mine.games.push_back(g);
    }
    return info;
}

std::vector<GameId> gamesOfClass(const TypeInfo& type) {
    const GameClasses& classes = gameClasses();
    if (auto it = classes.classes.find(&type); it != classes.classes.end()) return it->second.games;
    return {};
}

std::optional<GameId> gameOfClassName(std::string_view usedName) {
    const GameClasses& classes = gameClasses();
    if (auto it = classes.byName.find(usedName); it != classes.byName.end()) return it->second;
    return std::nullopt;
}

}  // namespace tw::game
