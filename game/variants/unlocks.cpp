#include "game/variants/unlocks.h"

#include "game/variants/variant_table.h"

namespace tw::game {
std::string unlockWord(GameId game, int patientIndex) {
    const GameVariant& v = variant(game);
    if (patientIndex < 0 || v.unlockWordPrefix.empty()) return {};
    if (v.patientList == PatientList::Shared && patientIndex == 0) return std::string(kOpenFromStart);
    return std::string(v.unlockWordPrefix) + std::to_string(patientIndex);
}

// Each game that keeps markers has its own letter, so a marker written by one game never opens another game's
// tool that happens to have the same index in the shared list.
std::string unlockMarker(GameId game, int lockIndex) {
    char letter = variant(game).markerLetter;
    if (lockIndex < 0 || !letter) return {};
    return std::string(1, letter) + "tool" + std::to_string(lockIndex);
}

std::string videoUnlockWord(GameId game, int toolIndex) {
    const GameVariant& v = variant(game);
    if (toolIndex < 0 || !v.videoTools || !v.markerLetter) return {};
    return std::string(1, v.markerLetter) + "video" + std::to_string(toolIndex);
}

bool isUnlocked(GameId game, std::string_view entry, int patientIndex) {
    if (patientIndex < 0) return false;
    const PatientList kind = variant(game).patientList;
    switch (kind) {
        case PatientList::Shared:
            // A list created by the dentist or ear game opens patient 1 with "ja"; its first "nein" already
            // counts that patient as unlocked, so the checks must agree.
            if (patientIndex == 0 || entry == kOpenFromStart) return true;
            return entry == unlockWord(game, patientIndex);
        case PatientList::Countdown:
            return entry == unlockWord(game, patientIndex);
        case PatientList::AllOpen:
            break;
    }
    return true;  // hand patients are never locked
}

bool isMarkerUnlocked(GameId game, std::string_view entry, int lockIndex) {
    std::string marker = unlockMarker(game, lockIndex);
    return !marker.empty() && entry == marker;
}

}  // namespace tw::game
