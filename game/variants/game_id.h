#pragma once
// Which of the five games a node, a behaviour or a piece of run-wide state belongs to.
#include <array>
#include <optional>
#include <string_view>

namespace tw::game {

enum class GameId { Hospital, Dentist, Ear, Hand, Foot };

inline constexpr std::array<GameId, 5> kAllGames = {GameId::Hospital, GameId::Dentist, GameId::Ear, GameId::Hand,
                                                    GameId::Foot};

// The scene folder and node context of the game: "Hospital", "Dentist", "EarDoctor", "HandDoctor", "FootDoctor".
// Also the context under which the game's run-wide state is kept (world.state<T>(contextName(game))).
constexpr std::string_view contextName(GameId game) {
    switch (game) {
        case GameId::Hospital:
            return "Hospital";
        case GameId::Dentist:
            return "Dentist";
        case GameId::Ear:
            return "EarDoctor";
        case GameId::Hand:
            return "HandDoctor";
        case GameId::Foot:
            return "FootDoctor";
    }
    return "Hospital";
}

// Inverse of contextName; exact and case-sensitive. Anything else (engine test scenes, "") is no game.
constexpr std::optional<GameId> gameFromContext(std::string_view context) {
    for (GameId g : kAllGames)
        if (contextName(g) == context) return g;
    return std::nullopt;
}

// Namespace of the game's registered component names: "" for the hospital game, else "DentistDoctor",
// "EarDoctor", "HandDoctor", "FootDoctor" (as in "EarDoctor::GlobalVariables").
constexpr std::string_view gameNamespace(GameId game) {
    switch (game) {
        case GameId::Hospital:
            return "";
        case GameId::Dentist:
            return "DentistDoctor";
        case GameId::Ear:
            return "EarDoctor";
        case GameId::Hand:
            return "HandDoctor";
        case GameId::Foot:
            return "FootDoctor";
    }
    return "";
}

// Folder of the game's own art, from the repository root: "assets/sprites/hospital" ... "assets/sprites/foot".
constexpr std::string_view spriteFolder(GameId game) {
    switch (game) {
        case GameId::Hospital:
            return "assets/sprites/hospital";
        case GameId::Dentist:
            return "assets/sprites/dentist";
        case GameId::Ear:
            return "assets/sprites/ear";
        case GameId::Hand:
            return "assets/sprites/hand";
        case GameId::Foot:
            return "assets/sprites/foot";
    }
    return "assets/sprites/hospital";
}

// Sprite names are written relative to assets/sprites/: the game's pictures are "<prefix>/<name>", e.g.
// "ear/Patient1". Shared art uses the prefix "shell".
constexpr std::string_view spritePrefix(GameId game) {
    return spriteFolder(game).substr(sizeof("assets/sprites/") - 1);
}

}  // namespace tw::game
