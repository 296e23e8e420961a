#pragma once
// The progress and settings holder of each game. Its state is the game's run-wide state (kept in the World,
// per game), which every class of that game reads and writes directly; the behaviour only fills it from the
// store when its node is created, and then keeps that node alive across scene loads.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class World;
}

namespace tw::game {

struct GlobalState {
    std::string applicationID;
    int selectedCharacterIndex = 0;
    int lastUnlockedCharacterIndex = 0;
    std::vector<std::string> unlockables;  // "Unlockables" (hospital, dentist, ear)
    bool playLoadingDepart = false;
    bool playCharacterUnlockAnimation = false;
    std::vector<std::string> characterLocks;  // "Karakteri" (hospital, dentist, ear)
    std::vector<int> unlockedCharacters;      // hand: six entries, 1 = unlocked
    std::vector<std::string> characterPrefs;  // foot: "Deca"
    NodeRef globalVariables;                  // node of the current holder; other games destroy it to switch

    // Lists and indexes already reported as too short, so a missing entry is logged once per run.
    std::set<std::pair<std::string, int>> reportedShort;
};

// Application-wide input switch. The engine tracks a single pointer anyway; the flag records the request.
struct TouchSettings {
    bool multiTouchEnabled = true;
};

GlobalState& globals(World& world, GameId game);

// Entry `index` of a stored list, or nullptr when the list has no such entry (another game may have created
// the key with a shorter default). The first miss per list and index is logged.
const std::string* listEntry(World& world, GameId game, const std::vector<std::string>& list, int index,
                             std::string_view listName);

// Whether patient `index` is open: the shared patient list, the foot list or the hand array, by game.
// An index the list does not hold is locked.
bool patientUnlocked(World& world, GameId game, int index);
// Whether popup tool entry `lockIndex` of "Unlockables" holds its marker; missing entries are locked.
bool toolEntryUnlocked(World& world, GameId game, int lockIndex);
// Writes entry `lockIndex`'s marker into "Unlockables", stores the list and flushes it: an entry opened by a
// watched video stays open. False, and nothing written, when the list has no such entry or the game no markers.
bool unlockToolEntry(World& world, GameId game, int lockIndex);
// Writes patient `index`'s unlock word into the game's list in memory (Karakteri list, or Deca for the
// foot game). False, and nothing written, when the list has no such entry or the game keeps no list.
bool writePatientUnlock(World& world, GameId game, int index);
// Stores the game's patient list ("Karakteri" or "Deca") joined with commas; the caller decides on flushing.
void storePatientList(World& world, GameId game);

// The creation step of every game's holder; each game registers a subclass that names its game.
class GlobalVariables : public Behaviour {
    TW_COMPONENT(GlobalVariables)
public:
    static void describe(TypeBuilder<GlobalVariables>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    void awake() override;
    // Silences the engine's log output for the rest of the run; the message is not used.
    void DisableLog(std::string message);

private:
    void createShared(GlobalState& g);  // hospital, dentist, ear
    void createHand(GlobalState& g);
    void createFoot(GlobalState& g);
};

}  // namespace tw::game
