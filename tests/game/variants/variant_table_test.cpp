/*
 * Pins the values of the per-game variant table and the unlock words derived for each game. Most
 * tests write the expected values out again as literal rows and compare them with variant(game),
 * so a change to the table has to be made here on purpose too. The splash test instead replays the
 * progress sums that the limits are meant for, and the unlock tests feed the output of the writing
 * functions to the reading ones.
 */
#include "game/variants/variant_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/variants/unlocks.h"

namespace tw::game {
namespace {

TEST(GameId, ContextNamesRoundTrip) {
    struct Names {
        GameId game;
        const char* context;
        const char* nameSpace;
    };
    // Context and namespace are separate names. Hospital has an empty namespace, Dentist uses
    // "Dentist" for one and "DentistDoctor" for the other, and the remaining three use one word
    // for both, so Dentist is the row that shows a mix-up.
    const Names names[] = {{GameId::Hospital, "Hospital", ""},
                           {GameId::Dentist, "Dentist", "DentistDoctor"},
                           {GameId::Ear, "EarDoctor", "EarDoctor"},
                           {GameId::Hand, "HandDoctor", "HandDoctor"},
                           {GameId::Foot, "FootDoctor", "FootDoctor"}};
    for (auto [game, name, ns] : names) {
        EXPECT_EQ(contextName(game), name);
        EXPECT_EQ(gameFromContext(name), game);
        EXPECT_EQ(gameNamespace(game), ns);
        // The empty namespace leads back to Hospital, whereas the empty context further down leads
        // to no game.
        EXPECT_EQ(gameFromNamespace(ns), game);
        EXPECT_EQ(gameNames(game).game, game);
        EXPECT_EQ(variant(game).game, game);
    }
    EXPECT_EQ(gameFromNamespace("Dentist"), std::nullopt) << "a context is not a namespace";
    EXPECT_EQ(gameFromContext("Engine"), std::nullopt);
    // The match is case-sensitive.
    EXPECT_EQ(gameFromContext("hospital"), std::nullopt);
    EXPECT_EQ(gameFromContext(""), std::nullopt);
    EXPECT_EQ(spritePrefix(GameId::Ear), "ear");
}

// The scene names are how code finds scenes; one letter off and a load fails at run time.
TEST(VariantTable, SceneNamesByRole) {
    struct Row {
        GameId game;
        SceneNames scenes;
    };
    // The scene names are given by position, so a field added to or moved within SceneNames shifts
    // the values in these rows. The comparisons below are by field name.
    const Row rows[] = {
        {GameId::Hospital,
         {"Loading", "HospitalSplash", "HospitalMainScene", "", "", "HospitalCharacterSelect", "HospitalLevel"}},
        {GameId::Dentist,
         {"DentistLoading", "DentistSplash", "DentistMainScene", "", "", "DentistCharacterSelect", "DentistLevel"}},
        {GameId::Ear,
         {"Loading", "EarDoctorSplash", "EarDoctorMainScene", "EarDoctorMapScene", "", "EarDoctorCharacterSelect",
          "EarDoctorLevel"}},
        {GameId::Hand,
         {"HandDoctorLoading", "HandDoctorSplash", "HandDoctorMainScene", "HandDoctorMapScene",
          "HandDoctorHospitalSelect", "HandDoctorCharacterSelect", "HandDoctorLevel"}},
        {GameId::Foot,
         {"FootDoctorLoading", "FootDoctorSplash", "FootDoctorMainScene", "FootDoctorMapScene", "FootDoctorSelect",
          "FootDoctorCharacterSelect", "FootDoctorLevel"}},
    };
    for (const Row& r : rows) {
        const SceneNames& s = variant(r.game).scenes;
        SCOPED_TRACE(std::string(contextName(r.game)));
        EXPECT_EQ(s.loading, r.scenes.loading);
        EXPECT_EQ(s.splash, r.scenes.splash);
        EXPECT_EQ(s.mainMenu, r.scenes.mainMenu);
        EXPECT_EQ(s.map, r.scenes.map);
        EXPECT_EQ(s.select, r.scenes.select);
        EXPECT_EQ(s.characterSelect, r.scenes.characterSelect);
        EXPECT_EQ(s.level, r.scenes.level);
        // The next patient is reached through the character select scene in each game, so the two
        // entries must change together.
        EXPECT_EQ(variant(r.game).nextPatientScene, r.scenes.characterSelect);
        // Splash and level scenes lead back to their game. The loading scene is not asked for,
        // since Hospital and Ear share the name "Loading" and it cannot tell them apart.
        EXPECT_EQ(gameOfScene(s.splash), r.game);
        EXPECT_EQ(gameOfScene(s.level), r.game);
    }
    EXPECT_EQ(gameOfScene("EarDoctorMapScene"), GameId::Ear);
    EXPECT_EQ(gameOfScene("EngineTest"), std::nullopt);
    EXPECT_EQ(gameOfScene(""), std::nullopt);
}

// Compares the settings in which the games' shells differ: application id, locks, leaving, rating
// and sound.
TEST(VariantTable, ShellDifferences) {
    struct Row {
        GameId game;
        const char* appId;  // "" = the platform's
        int unlockables;
        bool countsStarts;
        LeaveAction leave;
        bool switches;
        bool ratePrompt;
        RateLink link;
        const char* rateLog;
        int sounds;
        SoundAtStart soundAtStart;
        int musicFirst;  // positions first, first + 1 always; first + 2 only with sound on
    };
    // Rows are filled by position in the order of Row's fields. Several neighbouring fields are
    // bools, which the compiler cannot tell apart if they are swapped.
    const Row rows[] = {
        {GameId::Hospital, "", 12, true, LeaveAction::Quit, false, true, RateLink::StoreLink, "", 36,
         SoundAtStart::NotRead, 1},
        {GameId::Dentist, "com.quillora.kids", 92, true, LeaveAction::Quit, true, false, RateLink::StoreLink, "", 36,
         SoundAtStart::Stored, 1},
        {GameId::Ear, "com.quillora.kids", 92, true, LeaveAction::BackToDentistSplash, false, false,
         RateLink::StoreLink, "", 36, SoundAtStart::NotRead, 2},
        {GameId::Hand, "com.Test.Package.Name", 0, false, LeaveAction::BackToDentistSplash, false, false,
         RateLink::LogOnly, "Add your app URL here!", 25, SoundAtStart::ForcedOn, 2},
        {GameId::Foot, "com.Test.Package.Name", 0, true, LeaveAction::BackToDentistSplash, false, false,
         RateLink::LogOnly, "Enter your application URL here!", 25, SoundAtStart::NotRead, 1},
    };
    for (const Row& r : rows) {
        const GameVariant& v = variant(r.game);
        SCOPED_TRACE(std::string(contextName(r.game)));
        // Looks at the first character of the id: for an empty string that is the terminating
        // zero, so the row expects the platform's id.
        EXPECT_EQ(v.appIdSource, *r.appId ? AppIdSource::Fixed : AppIdSource::Platform);
        EXPECT_EQ(v.fixedApplicationId, r.appId);
        EXPECT_EQ(v.unlockablesDefaultCount, r.unlockables);
        // Locks follow from the count and are not a setting of their own: 12 and 92 give locks, 0
        // gives none.
        EXPECT_EQ(v.usesCharacterLocks(), r.unlockables > 0);
        EXPECT_EQ(v.countsAppStarts, r.countsStarts);
        EXPECT_EQ(v.leave, r.leave);
        EXPECT_EQ(v.switchesGames, r.switches);
        EXPECT_EQ(v.offersRatePrompt, r.ratePrompt);
        EXPECT_EQ(v.rateLink, r.link);
        EXPECT_EQ(v.rateLogLine, r.rateLog);
        EXPECT_EQ(v.soundNameCount, r.sounds);
        EXPECT_EQ(v.soundAtStart, r.soundAtStart);
        // With musicFirst 1, positions 1 and 2 match either way, 3 matches only with sound on, and
        // 0, 4 and 5 never match. With 2 the window moves up by one, to 2, 3 and 4. Running from 0
        // to 5 covers at least one position outside the window on either side.
        for (int b = 0; b <= 5; ++b) {
            bool always = b == r.musicFirst || b == r.musicFirst + 1;
            EXPECT_EQ(v.musicRestart.matches(b, true), always || b == r.musicFirst + 2) << b;
            EXPECT_EQ(v.musicRestart.matches(b, false), always) << b;
        }
    }
    // One word per patient, separated by commas. Hospital has five entries with the first open;
    // Ear and Dentist have ten with the first two open.
    EXPECT_EQ(characterLocksDefault(GameId::Hospital), "ja,nein,nein,nein,nein");
    EXPECT_EQ(characterLocksDefault(GameId::Ear), "ja,ja,nein,nein,nein,nein,nein,nein,nein,nein");
    EXPECT_EQ(characterLocksDefault(GameId::Dentist), characterLocksDefault(GameId::Ear));
    EXPECT_EQ(variant(GameId::Foot).characterPrefsDefault, "djak,prvak,uci,skolu");
    EXPECT_EQ(variant(GameId::Hand).patients, 6);
}

// The limits only make sense together with single-precision sums: the waits they give are the splash times.
TEST(VariantTable, SplashLimitsGiveTheStatedNumberOfWaits) {
    for (GameId game : kAllGames) {
        const SplashTiming& s = variant(game).splash;
        SCOPED_TRACE(std::string(contextName(game)));
        // A timed splash has no steps to add up, so its values are checked directly and the sum
        // below is skipped. Only Hand may be of this kind.
        if (s.kind == SplashKind::Timer) {
            EXPECT_EQ(game, GameId::Hand);
            EXPECT_EQ(s.timerSeconds, 5.0f);
            EXPECT_TRUE(s.loadAsync);
            continue;
        }
        // Must stay a float. Rounding decides whether a limit is reached one step sooner or later:
        // adding 0.1 ten times gives slightly more than 1 in single precision but slightly less in
        // double, so a loop up to 1 would take ten steps in one and eleven in the other.
        float progress = 0;
        int waits = 0;
        // The progress is not reset between limits. Each limit continues from where the last one
        // stopped, and a limit that has already been passed adds no wait.
        for (float limit : s.limits)
            while (progress < limit) {
                progress += s.step;
                ++waits;
            }
        EXPECT_EQ(waits, s.expectedWaits);
        // The number of waits times the length of one wait is the whole splash time: 3.05 for Foot
        // and 1.0 for the other stepped games.
        EXPECT_NEAR(waits * s.stepWait, game == GameId::Foot ? 3.05 : 1.0, 1e-4);
    }
    EXPECT_EQ(variant(GameId::Hospital).splash.bar, SplashBar::FoundOnly);
    EXPECT_EQ(variant(GameId::Dentist).splash.bar, SplashBar::None);
    EXPECT_EQ(variant(GameId::Foot).splash.bar, SplashBar::Filled);
    EXPECT_EQ(variant(GameId::Hand).splash.bar, SplashBar::Filled);
}

TEST(VariantTable, AnimEventsExtrasGrowFromHospitalToEar) {
    // Flattens the switches into a list in a fixed order, which the rows of ones and zeros below
    // have to follow. Dentist adds three switches to the hospital's three, Ear adds two more, and
    // the last one, openLink, is set for Hand and Foot alone.
    auto ops = [](GameId g) {
        const AnimEventsExtras& a = variant(g).animEvents;
        return std::vector<bool>{a.thermometer,   a.playSound,          a.drawingOrder,
                                 a.popupsByIndex, a.transparentPicture, a.drillAndToothSounds,
                                 a.stopSound,     a.animatorSwitchOff,  a.openLink};
    };
    EXPECT_EQ(ops(GameId::Hospital), (std::vector<bool>{1, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ops(GameId::Dentist), (std::vector<bool>{1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(ops(GameId::Ear), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(ops(GameId::Hand), (std::vector<bool>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(ops(GameId::Foot), ops(GameId::Hand));
}

TEST(UnlockWords, WriterAndReaderAgreeAndNeverUseTheDefaultWords) {
    for (GameId game : {GameId::Hospital, GameId::Dentist, GameId::Ear, GameId::Foot}) {
        SCOPED_TRACE(std::string(contextName(game)));
        std::set<std::string> words;
        // In the shared list patient 0 is open whatever word is stored, so the locked checks would
        // fail there and the loop starts at 1. Foot's first patient can be locked, so its loop
        // starts at 0.
        int first = game == GameId::Foot ? 0 : 1;
        for (int i = first; i < 10; ++i) {
            std::string w = unlockWord(game, i);
            EXPECT_TRUE(isUnlocked(game, w, i));
            EXPECT_FALSE(w.empty());
            EXPECT_NE(w, "ja");
            EXPECT_NE(w, "nein");
            // insert reports false for a word already in the set, so two patients of one game
            // sharing a word fails here.
            EXPECT_TRUE(words.insert(w).second) << w;
            EXPECT_FALSE(isUnlocked(game, "nein", i));
            // The word of the patient before must not open this one. The first index is left out,
            // as it has no predecessor within the tested range.
            if (i > first) {
                EXPECT_FALSE(isUnlocked(game, unlockWord(game, i - 1), i));
            }
        }
    }
    // The three games that share "Karakteri" share the words too.
    EXPECT_EQ(unlockWord(GameId::Hospital, 3), unlockWord(GameId::Dentist, 3));
    EXPECT_EQ(unlockWord(GameId::Ear, 9), unlockWord(GameId::Dentist, 9));
    // Default entries of the foot list are locked; "ja" opens only the shared list's patients.
    const char* footDefaults[] = {"djak", "prvak", "uci", "skolu"};
    // These are the four entries of Foot's default list, so a fresh Foot game starts with its
    // patients locked.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(isUnlocked(GameId::Foot, footDefaults[i], i));
    EXPECT_FALSE(isUnlocked(GameId::Foot, "ja", 0));
    EXPECT_TRUE(isUnlocked(GameId::Hospital, "ja", 1));
    EXPECT_TRUE(isUnlocked(GameId::Hospital, "nein", 0));  // patient 0 is always open
    // A negative index is answered with locked and does not count as patient 0.
    EXPECT_FALSE(isUnlocked(GameId::Hospital, "offen1", -1));
}

TEST(UnlockWords, MarkersAndVideoWordsArePerGameAndPerIndex) {
    for (GameId game : {GameId::Hospital, GameId::Dentist, GameId::Ear}) {
        // 92 is the number of unlockables in Dentist and Ear. Hospital has 12, but its markers
        // have to keep the same rules up to the same index.
        for (int i = 0; i < 92; ++i) {
            EXPECT_TRUE(isMarkerUnlocked(game, unlockMarker(game, i), i));
            EXPECT_FALSE(isMarkerUnlocked(game, "0", i));
            // At i = 91 this asks for marker 92, one past the last unlockable, so the writer must
            // still give a differing value there.
            EXPECT_FALSE(isMarkerUnlocked(game, unlockMarker(game, i + 1), i));
        }
    }
    EXPECT_NE(unlockMarker(GameId::Hospital, 5), unlockMarker(GameId::Ear, 5));
    EXPECT_EQ(unlockMarker(GameId::Hand, 0), "");
    EXPECT_FALSE(isMarkerUnlocked(GameId::Foot, "", 0));
    // A video word depends on the game as well as the index, so one saved by Dentist does not fit
    // Ear. Hospital has no video words.
    EXPECT_NE(videoUnlockWord(GameId::Dentist, 2), videoUnlockWord(GameId::Ear, 2));
    EXPECT_NE(videoUnlockWord(GameId::Dentist, 2), videoUnlockWord(GameId::Dentist, 3));
    EXPECT_EQ(videoUnlockWord(GameId::Hospital, 2), "");
}

}  // namespace
}  // namespace tw::game
