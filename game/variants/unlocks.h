#pragma once
// The words and markers that open a lock entry of the store. Writer and reader both call these, so an entry
// written by one class is always recognised by another.
//
// Patient lists ("Karakteri" of the hospital, dentist and ear games; "Deca" of the foot game): entry i is open
// when it holds unlockWord(game, i). "ja" is the marker the default lists give the patients that are open from
// the start; it is read as open at any index and is never written as an unlock word. "nein" is locked.
// "Karakteri" is one value shared by the hospital, dentist and ear games, so those three share their words.
//
// Popup tool entries ("Unlockables"): entry i is open when it holds unlockMarker(game, i); "0" is locked. The
// list is shared too, but lock index i names a different tool in each game, so each game has its own markers.
//
// Video tools ("Tool<i>" keys of the ear and dentist games): open when the key holds videoUnlockWord(game, i);
// per game for the same reason.
#include <string>
#include <string_view>

#include "game/variants/game_id.h"

namespace tw::game {

inline constexpr std::string_view kOpenFromStart = "ja";
inline constexpr std::string_view kLockedPatient = "nein";
inline constexpr std::string_view kLockedToolEntry = "0";

// Hospital, dentist, ear: "offen<i>"; foot: "otvoren<i>". Index 0 of the shared list is open from the start
// and answers kOpenFromStart. Hand: "" (its patients are never locked).
std::string unlockWord(GameId game, int patientIndex);
// "<h|d|e>tool<i>" for the hospital, dentist and ear games; "" for hand and foot (no such list).
std::string unlockMarker(GameId game, int lockIndex);
// "<d|e>video<i>"; "" for the games without video tools.
std::string videoUnlockWord(GameId game, int toolIndex);

// Patient entry: open when it is the index's unlock word, or kOpenFromStart in a shared-list game, or
// index 0 of the shared list. The foot list has no open-from-start entry.
bool isUnlocked(GameId game, std::string_view entry, int patientIndex);
bool isMarkerUnlocked(GameId game, std::string_view entry, int lockIndex);

}  // namespace tw::game
