/*
 * Checks that adding a holder component fills one game's global state from the key-value store,
 * writing default lists where none are stored, and that the unlock queries and writes then work on
 * that state. The fixture supplies an in-memory store and a stub platform; enter() creates a
 * holder and g() gives the state to inspect. State is kept per game, but hospital, dentist and ear
 * share the same stored lists, so the game entered first decides what the others read. Hand
 * ignores the stored patient list, and foot keeps its own. The comma-list helpers are tested at
 * the end.
 */
#include "game/shell/global_variables.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/shell/lists.h"
#include "game/variants/store_keys.h"
#include "game/variants/unlocks.h"
#include "support/stub_platform.h"
#include "support/type_names.h"
#include "tests/support/game_nodes.h"

namespace tw::game {
namespace {

std::string holderType(GameId game) { return twtest::registeredName(game, "GlobalVariables"); }

class GlobalVariablesTest : public ::testing::Test {
protected:
    GlobalVariablesTest() {
        world.services().store = store.get();
        world.services().platform = &platform;
    }

    // A holder node as a scene file makes it: the component is created by its registered name.
    Node& enter(GameId game) {
        Node& n = world.createNode("GlobalVariables");
        // Loading happens while the component is added: the tests read the store and the state
        // right after this call, without stepping the world.
        testing::addAsGame(n, holderType(game));
        return n;
    }
    GlobalState& g(GameId game) { return globals(world, game); }

    // The world gets plain pointers to the store and the platform. Both are declared before it, so
    // they are destroyed after it and outlive its use of them.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    twtest::StubPlatform platform;  // only the application id matters to the holder
    World world;
};

TEST_F(GlobalVariablesTest, FirstHospitalStartWritesTheDefaults) {
    Node& n = enter(GameId::Hospital);
    EXPECT_EQ(store->getString(keys::kUnlockables), "0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(store->getString(keys::kCharacterLocks), "ja,nein,nein,nein,nein");
    auto& s = g(GameId::Hospital);
    // The default list has its first "nein" at index 1, and the newest open patient is the one
    // before it: 1 - 1 = 0.
    EXPECT_EQ(s.lastUnlockedCharacterIndex, 0);
    EXPECT_EQ(s.selectedCharacterIndex, 0);
    EXPECT_EQ(s.characterLocks.size(), 5u);
    EXPECT_EQ(s.unlockables, std::vector<std::string>(12, "0"));
    EXPECT_FALSE(s.playLoadingDepart);
    EXPECT_FALSE(s.playCharacterUnlockAnimation);
    EXPECT_EQ(s.globalVariables.get(), &n);
    EXPECT_TRUE(n.surviveLoads());
    EXPECT_FALSE(world.state<TouchSettings>().multiTouchEnabled);
    // The hospital game alone is unaffected by other games' state.
    EXPECT_TRUE(g(GameId::Ear).characterLocks.empty());
}

TEST_F(GlobalVariablesTest, FirstStartOfTheEarAndDentistGamesWritesTheirLongerDefaults) {
    for (GameId game : {GameId::Ear, GameId::Dentist}) {
        // Ear and dentist use the same keys. Without clearing, the second game would find the
        // first one's lists and its own defaults would go untested.
        store->deleteAll();
        enter(game);
        EXPECT_EQ(store->getString(keys::kCharacterLocks), "ja,ja,nein,nein,nein,nein,nein,nein,nein,nein");
        EXPECT_EQ(store->getString(keys::kUnlockables), repeatedList("0", 92));
        EXPECT_EQ(g(game).unlockables.size(), 92u);
        // Two patients are open by default, so the first "nein" is at index 2 and the newest open
        // patient is 1.
        EXPECT_EQ(g(game).lastUnlockedCharacterIndex, 1) << contextName(game);
    }
}

TEST_F(GlobalVariablesTest, NewestUnlockedPatientComesFromTheFirstLockedEntry) {
    struct Case {
        const char* stored;
        int before;
        int after;
        const char* logged;  // the index of the first "nein", or "" when none is logged
    };
    const Case cases[] = {
        {"ja,ja,nein,nein,nein", 0, 1, "2"},
        {"ja,offen1,nein,offen3,nein", 4, 1, "2"},     // the first "nein" decides, later entries do not
        {"ja,offen1,offen2,offen3,offen4", 0, 0, ""},  // no "nein": the previous value stays
        {"ja,offen1,offen2,offen3,offen4", 3, 3, ""},
        {"nein,nein,nein,nein,nein", 2, 0, "0"},  // patient 0 is always open: never -1
        {"", 2, 2, ""},
    };
    for (const Case& c : cases) {
        // A new world per case gives an untouched state, while the store carries the list under
        // test. The previous index is set before the holder is added, so the cases without a
        // "nein" can show that it is kept.
        World w;
        w.services().store = store.get();
        store->setString(keys::kCharacterLocks, c.stored);
        globals(w, GameId::Hospital).lastUnlockedCharacterIndex = c.before;
        log::Capture cap;
        w.createNode("GlobalVariables").add<GlobalVariables>();
        EXPECT_EQ(globals(w, GameId::Hospital).lastUnlockedCharacterIndex, c.after) << c.stored;
        EXPECT_EQ(globals(w, GameId::Hospital).characterLocks, splitList(c.stored));
        bool logged = false;
        // Compares whole lines, because the expected message is just the index: for
        // "ja,offen1,nein,offen3,nein" the first "nein" is at 2, so "2" is logged and the result
        // is 1.
        for (auto& line : cap.lines()) logged = logged || line == c.logged;
        EXPECT_EQ(logged, *c.logged != 0) << c.stored;
        EXPECT_EQ(store->getString(keys::kCharacterLocks), c.stored) << "a stored list is never rewritten";
    }
}

TEST_F(GlobalVariablesTest, HospitalAfterDentistReadsTheDentistLists) {
    enter(GameId::Dentist);
    // The dentist lists are already stored, so the hospital writes no defaults and gets 10
    // patients and 92 tool entries instead of its own 5 and 12.
    enter(GameId::Hospital);
    auto& h = g(GameId::Hospital);
    EXPECT_EQ(h.characterLocks.size(), 10u);
    EXPECT_EQ(h.unlockables.size(), 92u);
    // Its own default list would have given 0; the dentist list opens two patients.
    EXPECT_EQ(h.lastUnlockedCharacterIndex, 1);
    EXPECT_EQ(store->getString(keys::kUnlockables), repeatedList("0", 92));
    // Patient 1 counts as the newest open patient, so its card must also be open to the checks.
    EXPECT_TRUE(patientUnlocked(world, GameId::Hospital, 1));
    EXPECT_FALSE(patientUnlocked(world, GameId::Hospital, 2));
}

TEST_F(GlobalVariablesTest, HandPatientsAreAlwaysOpenWhateverTheStoreHolds) {
    store->setString("OtkljucaniKarakteri", "0,0,0,0,0,0");
    // Every patient is stored as locked, yet all six must come out open. The list must also stay
    // as it is, since other games read this key.
    store->setString(keys::kCharacterLocks, "nein,nein,nein,nein,nein,nein");
    enter(GameId::Hand);
    EXPECT_EQ(g(GameId::Hand).unlockedCharacters, std::vector<int>(6, 1));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(patientUnlocked(world, GameId::Hand, i)) << i;
    // Six patients have indices 0 to 5, so index 6 reads as locked.
    EXPECT_FALSE(patientUnlocked(world, GameId::Hand, 6));
    EXPECT_EQ(store->getString(keys::kCharacterLocks), "nein,nein,nein,nein,nein,nein");
    EXPECT_FALSE(store->hasKey(keys::kUnlockables));
    // Patient 1 is in range, but the hand game has no lock to write, so the call reports false.
    EXPECT_FALSE(writePatientUnlock(world, GameId::Hand, 1));
}

TEST_F(GlobalVariablesTest, FootListStartsLockedAndKeepsWhatTheCountdownsWrite) {
    enter(GameId::Foot);
    EXPECT_EQ(store->getString(keys::kCharacterPrefs), "djak,prvak,uci,skolu");
    EXPECT_EQ(g(GameId::Foot).characterPrefs, (std::vector<std::string>{"djak", "prvak", "uci", "skolu"}));
    // The four default words all read as locked; an entry opens once it holds the unlock word for
    // its game and index.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(patientUnlocked(world, GameId::Foot, i)) << i;
    EXPECT_FALSE(store->hasKey(keys::kCharacterLocks));

    ASSERT_TRUE(writePatientUnlock(world, GameId::Foot, 1));
    // The next entry into the game reads from the store, so an unlock has to be stored as well as
    // written to the list.
    storePatientList(world, GameId::Foot);
    EXPECT_TRUE(patientUnlocked(world, GameId::Foot, 1));
    EXPECT_FALSE(patientUnlocked(world, GameId::Foot, 0));

    // The next entry into the foot game reads the unlock back.
    enter(GameId::Foot);
    EXPECT_TRUE(patientUnlocked(world, GameId::Foot, 1));
    EXPECT_EQ(g(GameId::Foot).characterPrefs[1], unlockWord(GameId::Foot, 1));
}

// All five games are entered in one world, so this also shows that the id is kept per game and not
// overwritten by the next holder.
TEST_F(GlobalVariablesTest, EachGameTakesItsOwnApplicationId) {
    const std::pair<GameId, const char*> cases[] = {
        {GameId::Hospital, "org.example.doctor"}, {GameId::Dentist, "com.quillora.kids"},
        {GameId::Ear, "com.quillora.kids"},       {GameId::Hand, "com.Test.Package.Name"},
        {GameId::Foot, "com.Test.Package.Name"},
    };
    for (auto [game, id] : cases) {
        enter(game);
        EXPECT_EQ(g(game).applicationID, id) << contextName(game);
    }
}

TEST_F(GlobalVariablesTest, WithoutPlatformOrStoreTheHolderStillStarts) {
    World bare;
    log::Capture cap;
    bare.createNode("GlobalVariables").add<GlobalVariables>();
    Node& foot = bare.createNode("GlobalVariables");
    // The context must be set before the component is added, because the holder picks its game
    // while starting. The first node has no context and fills the hospital state.
    foot.setContext("FootDoctor");
    foot.add<GlobalVariables>();
    EXPECT_EQ(globals(bare, GameId::Hospital).applicationID, "");
    EXPECT_EQ(globals(bare, GameId::Hospital).characterLocks.size(), 5u);
    // Lists are filled from the defaults even though there is no store to write them to.
    EXPECT_EQ(globals(bare, GameId::Foot).characterPrefs.size(), 4u);
    EXPECT_TRUE(cap.contains("no platform"));
    EXPECT_TRUE(cap.contains("no store"));
}

// The flags and the selected patient are set to values a fresh start does not give, so that the
// second holder's reset is visible in the same state object.
TEST_F(GlobalVariablesTest, ASecondHolderBecomesCurrentAndResetsTheRunFlags) {
    Node& first = enter(GameId::Ear);
    auto& s = g(GameId::Ear);
    s.selectedCharacterIndex = 5;
    s.playLoadingDepart = true;
    s.playCharacterUnlockAnimation = true;
    s.lastUnlockedCharacterIndex = 3;

    Node& second = enter(GameId::Ear);
    EXPECT_EQ(s.globalVariables.get(), &second);
    EXPECT_EQ(s.selectedCharacterIndex, 0);
    EXPECT_FALSE(s.playLoadingDepart);
    EXPECT_FALSE(s.playCharacterUnlockAnimation);
    EXPECT_EQ(s.lastUnlockedCharacterIndex, 1);  // re-read from the stored list
    EXPECT_TRUE(first.surviveLoads());
    EXPECT_TRUE(second.surviveLoads());

    // The state outlives the holder's node.
    world.destroyImmediate(&second);
    // The state refers to its holder through a handle that turns false once the node is destroyed,
    // so code using it must test it first.
    EXPECT_FALSE(s.globalVariables);
    EXPECT_EQ(g(GameId::Ear).characterLocks.size(), 10u);
}

TEST_F(GlobalVariablesTest, AListShorterThanTheIndexReadsAsLockedAndIsReportedOnce) {
    // Order matters: the hospital's short defaults are stored first, and the ear game then works
    // with 5 patients where its own defaults have 10.
    enter(GameId::Hospital);  // five patients, twelve tool entries
    enter(GameId::Ear);       // reads the hospital's lists
    ASSERT_EQ(g(GameId::Ear).characterLocks.size(), 5u);

    log::Capture cap;
    EXPECT_FALSE(patientUnlocked(world, GameId::Ear, 7));
    EXPECT_FALSE(patientUnlocked(world, GameId::Ear, 7));
    EXPECT_FALSE(toolEntryUnlocked(world, GameId::Ear, 50));
    EXPECT_FALSE(toolEntryUnlocked(world, GameId::Ear, -1));
    // Four queries give three lines: index 7 was asked for twice but reported once, while 50 and
    // -1 are reported once each.
    EXPECT_EQ(cap.lines().size(), 3u);
    EXPECT_TRUE(cap.contains("'Karakteri' has no entry 7 (5 entries)"));
    EXPECT_TRUE(cap.contains("'Unlockables' has no entry 50 (12 entries)"));

    // An index past the end is refused; the list does not grow to make room for it.
    EXPECT_FALSE(writePatientUnlock(world, GameId::Ear, 7));
    EXPECT_EQ(g(GameId::Ear).characterLocks.size(), 5u);
    EXPECT_TRUE(patientUnlocked(world, GameId::Ear, 0));
}

TEST_F(GlobalVariablesTest, UnlocksWrittenByOneGameAreReadByTheOthersThatShareTheList) {
    enter(GameId::Dentist);
    // Patients 0 and 1 are open by default, so opening 2 to 9 leaves no locked entry in the ten.
    for (int i = 2; i < 10; ++i) ASSERT_TRUE(writePatientUnlock(world, GameId::Dentist, i));
    storePatientList(world, GameId::Dentist);
    enter(GameId::Hospital);
    enter(GameId::Ear);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(patientUnlocked(world, GameId::Hospital, i)) << i;
        EXPECT_TRUE(patientUnlocked(world, GameId::Ear, i)) << i;
    }
    // No "nein" left: the hospital's newest unlocked patient keeps its previous value (0 on a fresh run).
    EXPECT_EQ(g(GameId::Hospital).lastUnlockedCharacterIndex, 0);
}

TEST_F(GlobalVariablesTest, ToolEntriesOpenOnlyWithTheirOwnGamesMarker) {
    std::vector<std::string> entries(12, "0");
    // A marker is tied to a game and an entry. Both games read the same list, but entry 3 opens
    // for the hospital alone and entry 4 for the dentist alone.
    entries[3] = unlockMarker(GameId::Hospital, 3);
    entries[4] = unlockMarker(GameId::Dentist, 4);
    store->setString(keys::kUnlockables, joinList(entries));
    enter(GameId::Hospital);
    enter(GameId::Dentist);
    EXPECT_TRUE(toolEntryUnlocked(world, GameId::Hospital, 3));
    EXPECT_FALSE(toolEntryUnlocked(world, GameId::Hospital, 4));
    EXPECT_TRUE(toolEntryUnlocked(world, GameId::Dentist, 4));
    EXPECT_FALSE(toolEntryUnlocked(world, GameId::Dentist, 3));
    EXPECT_FALSE(toolEntryUnlocked(world, GameId::Hospital, 0));
}

TEST_F(GlobalVariablesTest, AListKeyHoldingANumberIsReplacedByTheDefault) {
    // The key exists but holds a number, which cannot be split into a list. It is treated like a
    // missing list, with a log line to say so.
    store->setInt(keys::kCharacterLocks, 3);
    log::Capture cap;
    enter(GameId::Hospital);
    EXPECT_EQ(store->getString(keys::kCharacterLocks), "ja,nein,nein,nein,nein");
    EXPECT_EQ(g(GameId::Hospital).characterLocks.size(), 5u);
    EXPECT_TRUE(cap.contains("'Karakteri' holds int 3"));
}

TEST_F(GlobalVariablesTest, DisableLogIsAnOperationOfEveryHolder) {
    for (GameId game : kAllGames) {
        // Looks the type up by each game's own registered name, so a game registered without the
        // operation shows up by name in the failure.
        const TypeInfo* type = TypeRegistry::instance().find(holderType(game));
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->op("DisableLog"), nullptr) << holderType(game);
        EXPECT_EQ(type->op("DisableLog")->argKind, "text");
    }
}

// Positions in these lists are patient or tool indices, so a dropped empty entry would shift all
// entries after it. That is why "a,,b" gives three entries and "a," gives two.
TEST(CommaLists, SplitKeepsEveryEntryAndJoinUndoesIt) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ja,nein", {"ja", "nein"}}, {"", {""}},      {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},           {",", {"", ""}}, {"djak", {"djak"}},
    };
    for (auto& [text, entries] : cases) {
        EXPECT_EQ(splitList(text), entries) << text;
        EXPECT_EQ(joinList(entries), text);
    }
    // Commas go between entries only: three entries have two commas, and a count of zero gives no
    // text.
    EXPECT_EQ(repeatedList("0", 3), "0,0,0");
    EXPECT_EQ(repeatedList("0", 0), "");
}

}  // namespace
}  // namespace tw::game
