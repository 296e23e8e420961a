#include "game/variants/unlocks.h"

namespace tw::game {
namespace {

bool sharesPatientList(GameId game) {
    return game == GameId::Hospital || game == GameId::Dentist || game == GameId::Ear;
}

// One letter per game that keeps its own markers, so a marker written by one game never opens another game's
// tool that happens to have the same index in the shared list.
char gameLetter(GameId game) {
    switch (game) {
        case GameId::Hospital:
            return 'h';
        case GameId::Dentist:
            return 'd';
        case GameId::Ear:
            return 'e';
        case GameId::Hand:
            return 'n';
        case GameId::Foot:
            return 'f';
    }
    return '?';
}

}  // namespace

std::string unlockWord(GameId game, int patientIndex) {
    if (patientIndex < 0) return {};
    if (sharesPatientList(game))
        return patientIndex == 0 ? std::string(kOpenFromStart) : "offen" + std::to_string(patientIndex);
    if (game == GameId::Foot) return "otvoren" + std::to_string(patientIndex);
    return {};
}

std::string unlockMarker(GameId game, int lockIndex) {
    if (lockIndex < 0 || !sharesPatientList(game)) return {};
    return std::string(1, gameLetter(game)) + "tool" + std::to_string(lockIndex);
}

std::string videoUnlockWord(GameId game, int toolIndex) {
    if (toolIndex < 0 || (game != GameId::Dentist && game != GameId::Ear)) return {};
    return std::string(1, gameLetter(game)) + "video" + std::to_string(toolIndex);
}

bool isUnlocked(GameId game, std::string_view entry, int patientIndex) {
    if (patientIndex < 0) return false;
    if (sharesPatientList(game)) {
        // A list created by the dentist or ear game opens patient 1 with "ja"; its first "nein" already counts
        // that patient as unlocked, so the checks must agree.
        if (patientIndex == 0 || entry == kOpenFromStart) return true;
        return entry == unlockWord(game, patientIndex);
    }
    if (game == GameId::Foot) return entry == unlockWord(game, patientIndex);
    return true;  // hand patients are never locked
}

bool isMarkerUnlocked(GameId game, std::string_view entry, int lockIndex) {
    std::string marker = unlockMarker(game, lockIndex);
    return !marker.empty() && entry == marker;
}

}  // namespace tw::game
