/*
 * Fills a game's GlobalState from the store when its holder node is created, and offers
 * index-checked reads and writes on the lists in it. The variant's patient list kind steers both
 * halves: awake picks one of three creation steps by it, and later calls pick the vector and store
 * key by it. Queries and unlocks work on the lists in memory, so awake has to run first; until
 * then the lists are empty and, apart from patient 0 of a shared list, entries read as locked. A
 * changed list goes back to the store whole, as one joined text.
 */
#include "game/shell/global_variables.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/shell/lists.h"
#include "game/variants/store_keys.h"
#include "game/variants/unlocks.h"
#include "game/variants/variant_table.h"
#include "platform/platform.h"

namespace tw::game {
namespace {

// The stored text of a list key, or nothing when the key is missing or holds a number (which no list reader
// can use; the default then replaces it).
std::optional<std::string> storedList(const KeyValueStore& store, const char* key) {
    if (!store.hasKey(key)) return std::nullopt;
    auto what = store.describe(key);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test on
    // the description.
    if (!what || what->rfind("text", 0) != 0) {
        log::warn("Store key '", key, "' holds ", what ? *what : std::string("nothing"),
                  " instead of a list; writing the default");
        return std::nullopt;
    }
    return store.getString(key);
}

// The list under `key`, or `fallback` written there first when there is none.
std::vector<std::string> loadList(KeyValueStore* store, const char* key, const std::string& fallback,
                                  bool* created = nullptr) {
    // Reports whether the list came from the default, which createShared uses to tell a first run
    // from stored progress. Without a store it is true as well.
    if (created) *created = false;
    if (store) {
        // A stored empty text still counts as a list: it splits into one empty entry and the
        // default does not replace it.
        if (auto text = storedList(*store, key)) return splitList(*text);
        // Fills a missing key and also overwrites a number found under it. The value is only set
        // here; there is no save() in this path.
        store->setString(key, fallback);
    }
    if (created) *created = true;
    return splitList(fallback);
}

// The list that patient unlocks are written to, or nullptr for AllOpen, whose state is the int
// array unlockedCharacters. Callers take nullptr as having nothing to write or store.
std::vector<std::string>* patientList(GlobalState& g, GameId game) {
    const PatientList kind = variant(game).patientList;
    switch (kind) {
        case PatientList::Shared:
            return &g.characterLocks;
        case PatientList::Countdown:
            return &g.characterPrefs;
        case PatientList::AllOpen:
            break;
    }
    return nullptr;
}

// Must stay in step with patientList, or one list would be stored under the other's key. AllOpen
// also lands on the shared key, but callers have returned by then because it has no list.
const char* patientListKey(GameId game) {
    return variant(game).patientList == PatientList::Countdown ? keys::kCharacterPrefs : keys::kCharacterLocks;
}

}  // namespace

GlobalState& globals(World& world, GameId game) { return world.state<GlobalState>(std::string(contextName(game))); }

namespace {
void reportMissing(World& world, GameId game, std::string_view listName, int index, size_t size) {
    // emplace reports true only for a new pair, so a query repeated each frame logs once, while
    // another index of the same list is still logged.
    if (globals(world, game).reportedShort.emplace(std::string(listName), index).second)
        log::warn(contextName(game), ": '", listName, "' has no entry ", index, " (", size,
                  " entries); treated as locked");
}
}  // namespace

// The returned pointer aims into the caller's list and is valid only until that list is reassigned
// or resized.
const std::string* listEntry(World& world, GameId game, const std::vector<std::string>& list, int index,
                             std::string_view listName) {
    if (index >= 0 && size_t(index) < list.size()) return &list[size_t(index)];
    reportMissing(world, game, listName, index, list.size());
    return nullptr;
}

// The index is passed on to isUnlocked because the word that opens an entry depends on the game
// and the patient, not on the text alone.
bool patientUnlocked(World& world, GameId game, int index) {
    GlobalState& g = globals(world, game);
    const PatientList kind = variant(game).patientList;
    if (kind == PatientList::AllOpen) {
        if (index >= 0 && size_t(index) < g.unlockedCharacters.size()) return g.unlockedCharacters[size_t(index)] == 1;
        reportMissing(world, game, "unlockedCharacters", index, g.unlockedCharacters.size());
        return false;
    }
    const auto* list = patientList(g, game);
    if (!list) return false;
    if (index == 0 && kind == PatientList::Shared) return true;  // the first patient of the shared list is always open
    const std::string* entry = listEntry(world, game, *list, index, patientListKey(game));
    return entry && isUnlocked(game, *entry, index);
}

bool toolEntryUnlocked(World& world, GameId game, int lockIndex) {
    GlobalState& g = globals(world, game);
    const std::string* entry = listEntry(world, game, g.unlockables, lockIndex, keys::kUnlockables);
    return entry && isMarkerUnlocked(game, *entry, lockIndex);
}

// Changes memory only. To keep the unlock, the caller follows with storePatientList and then a
// save of the store, as MenuManager::unlockFinishedPatient does.
bool writePatientUnlock(World& world, GameId game, int index) {
    GlobalState& g = globals(world, game);
    auto* list = patientList(g, game);
    if (!list || index < 0 || size_t(index) >= list->size()) return false;
    (*list)[size_t(index)] = unlockWord(game, index);
    return true;
}

bool unlockToolEntry(World& world, GameId game, int lockIndex) {
    GlobalState& g = globals(world, game);
    std::string marker = unlockMarker(game, lockIndex);
    // An empty marker means the game has none. Writing it would replace the entry with an empty
    // text, so it is refused together with an index outside the list.
    if (marker.empty() || lockIndex < 0 || size_t(lockIndex) >= g.unlockables.size()) {
        log::warn(contextName(game), ": tool entry ", lockIndex, " cannot be unlocked (", g.unlockables.size(),
                  " entries)");
        return false;
    }
    // Memory is changed before the store is looked up: without a store the entry is still open for
    // this run, and the call returns true.
    g.unlockables[size_t(lockIndex)] = marker;
    if (KeyValueStore* store = world.store()) {
        store->setString(keys::kUnlockables, joinList(g.unlockables));
        store->save();
    } else {
        log::warn(contextName(game), ": no store; '", keys::kUnlockables, "' not written");
    }
    return true;
}

void storePatientList(World& world, GameId game) {
    GlobalState& g = globals(world, game);
    const auto* list = patientList(g, game);
    if (!list) return;
    if (KeyValueStore* store = world.store())
        store->setString(patientListKey(game), joinList(*list));
    else
        log::warn(contextName(game), ": no store; '", patientListKey(game), "' not written");
}

void GlobalVariables::describe(TypeBuilder<GlobalVariables>& t) { t.op("DisableLog", &GlobalVariables::DisableLog); }

// The switch names each list kind and has no default, so a new kind needs its own creation step
// here.
void GlobalVariables::awake() {
    GlobalState& g = globals(world(), game());
    const PatientList kind = variant(game()).patientList;
    switch (kind) {
        case PatientList::Shared:
            createShared(g);
            break;
        case PatientList::AllOpen:
            createHand(g);
            break;
        case PatientList::Countdown:
            createFoot(g);
            break;
    }
}

namespace {

// A fixed id comes from the variant row and needs no platform. MenuManager checks the id before
// building a store link, so an empty one opens no page.
void setApplicationId(World& world, GameId game, GlobalState& g) {
    const GameVariant& v = variant(game);
    if (v.appIdSource == AppIdSource::Fixed) {
        g.applicationID = std::string(v.fixedApplicationId);
        return;
    }
    if (Platform* p = Platform::of(world)) {
        g.applicationID = p->applicationId();
    } else {
        g.applicationID.clear();
        log::warn(contextName(game), ": no platform; application id left empty");
    }
}

void multiTouchOff(World& world) { world.state<TouchSettings>().multiTouchEnabled = false; }

}  // namespace

void GlobalVariables::createShared(GlobalState& g) {
    World& w = world();
    const GameVariant& v = variant(game());
    KeyValueStore* store = w.store();
    if (!store) log::warn(contextName(game()), ": no store; progress starts from the defaults and is not kept");

    g.playCharacterUnlockAnimation = false;
    multiTouchOff(w);
    g.playLoadingDepart = false;

    // repeatedList builds the default with one locked entry per tool, so its length sets which
    // indexes unlockToolEntry accepts on a first run.
    g.unlockables = loadList(store, keys::kUnlockables, repeatedList(kLockedToolEntry, v.unlockablesDefaultCount));

    // Keeps the holder, and with it the lists filled here, across scene loads. The reference
    // stored in globalVariables lets a switch of games destroy it explicitly.
    w.dontDestroyOnLoad(&node());
    setApplicationId(w, game(), g);

    bool created = false;
    g.characterLocks = loadList(store, keys::kCharacterLocks, characterLocksDefault(game()), &created);
    // Looks for the first locked entry; the patient before it is the newest open one. With entries
    // 0 to 2 open and 3 locked, k stops at 3 and the index becomes 2. Locked entries further on do
    // not matter.
    for (size_t k = 0; k < g.characterLocks.size(); ++k) {
        if (g.characterLocks[k] != kLockedPatient) continue;
        if (!created) log::info(k);
        if (k == 0) {
            // Patient 0 is always open; a list that locks it must not leave the newest open patient at -1.
            log::warn(contextName(game()), ": '", keys::kCharacterLocks, "' locks the first patient; taking 0");
            g.lastUnlockedCharacterIndex = 0;
        } else {
            g.lastUnlockedCharacterIndex = int(k) - 1;
        }
        break;
    }

    g.selectedCharacterIndex = 0;
    g.globalVariables = NodeRef(&node());
}

void GlobalVariables::createHand(GlobalState& g) {
    World& w = world();
    multiTouchOff(w);
    // Every patient starts at 1, and nothing is read from the store, so this step works the same
    // without one.
    g.unlockedCharacters.assign(size_t(variant(game()).patients), 1);
    g.playLoadingDepart = false;
    w.dontDestroyOnLoad(&node());
    setApplicationId(w, game(), g);
    g.globalVariables = NodeRef(&node());
    g.selectedCharacterIndex = 0;
}

void GlobalVariables::createFoot(GlobalState& g) {
    World& w = world();
    KeyValueStore* store = w.store();
    if (!store) log::warn(contextName(game()), ": no store; progress starts from the defaults and is not kept");
    multiTouchOff(w);
    g.playLoadingDepart = false;
    w.dontDestroyOnLoad(&node());
    setApplicationId(w, game(), g);
    // Only the list is loaded here; no newest open patient is derived from it, unlike in
    // createShared.
    g.characterPrefs = loadList(store, keys::kCharacterPrefs, std::string(variant(game()).characterPrefsDefault));
    g.globalVariables = NodeRef(&node());
    g.selectedCharacterIndex = 0;
}

void GlobalVariables::DisableLog(std::string /*message*/) {
    // One step above the highest level: nothing reaches the console any more (test sinks still hear it).
    log::setConsoleLevel(static_cast<log::Level>(static_cast<int>(log::Level::Error) + 1));
}

TW_REGISTER_GAME_CLASS(GlobalVariables, "GlobalVariables")

}  // namespace tw::game
