#pragma once
// Which of the five games a node, a behaviour or a piece of run-wide state belongs to, and the names that tie a
// game to its files: one row per game.
#include <array>
#include <optional>
#include <string_view>

namespace tw::game {

enum class GameId { Hospital, Dentist, Ear, Hand, Foot };

struct GameNames {
    GameId game;
    // The scene folder and node context: "Hospital", "Dentist", "EarDoctor", ... Also the context under which
    // the game's run-wide state is kept (world.state<T>(contextName(game))).
    std::string_view context;
    // Namespace of the game's registered class names: "" for the hospital game (as in "EarDoctor::Menu").
    std::string_view nameSpace;
    // Folder of the game's own art, from the repository root.
    std::string_view spriteFolder;
};

inline constexpr GameNames kGameNames[] = {
    {.game = GameId::Hospital, .context = "Hospital", .nameSpace = "", .spriteFolder = "assets/sprites/hospital"},
    {.game = GameId::Dentist,
     .context = "Dentist",
     .nameSpace = "DentistDoctor",
     .spriteFolder = "assets/sprites/dentist"},
    {.game = GameId::Ear, .context = "EarDoctor", .nameSpace = "EarDoctor", .spriteFolder = "assets/sprites/ear"},
    {.game = GameId::Hand, .context = "HandDoctor", .nameSpace = "HandDoctor", .spriteFolder = "assets/sprites/hand"},
    {.game = GameId::Foot, .context = "FootDoctor", .nameSpace = "FootDoctor", .spriteFolder = "assets/sprites/foot"},
};

inline constexpr std::array<GameId, 5> kAllGames = {GameId::Hospital, GameId::Dentist, GameId::Ear, GameId::Hand,
                                                    GameId::Foot};

constexpr const GameNames& gameNames(GameId game) {
    for (const GameNames& row : kGameNames)
        if (row.game == game) return row;
    return kGameNames[0];
}

constexpr std::string_view contextName(GameId game) { return gameNames(game).context; }
constexpr std::string_view gameNamespace(GameId game) { return gameNames(game).nameSpace; }
constexpr std::string_view spriteFolder(GameId game) { return gameNames(game).spriteFolder; }

// Inverse of contextName; exact and case-sensitive. Anything else (engine test scenes, "Shell", "") is no game.
constexpr std::optional<GameId> gameFromContext(std::string_view context) {
    for (const GameNames& row : kGameNames)
        if (row.context == context) return row.game;
    return std::nullopt;
}

// The game whose namespace this is; "" answers the hospital game.
constexpr std::optional<GameId> gameFromNamespace(std::string_view nameSpace) {
    for (const GameNames& row : kGameNames)
        if (row.nameSpace == nameSpace) return row.game;
    return std::nullopt;
}

// Sprite names are written relative to assets/sprites/: the game's pictures are "<prefix>/<name>", e.g.
// "ear/Patient1". Shared art uses the prefix "shell".
constexpr std::string_view spritePrefix(GameId game) {
    return spriteFolder(game).substr(sizeof("assets/sprites/") - 1);
}

}  // namespace tw::game
