/*
 * Drives the menu manager through whole scene changes: a test enters a scene, calls the button
 * handlers directly, advances the world's time and checks the active scene, curtain, popups, store
 * and global state. A change behind the curtain closes it, blocks input and sets
 * playLoadingDepart; the load follows two seconds later, and the next scene's manager reads that
 * flag to open the curtain again. The flag lives in the per-game state, so it outlasts the scene
 * that set it. Many tests are tables over the games, because leaving, unlocking, rating and
 * exiting follow different rules in each.
 */
#include "game/shell/menu_manager.h"

#include <gtest/gtest.h>

#include "game/meta/rate.h"
#include "game/shell/menu_scene_fixture.h"
#include "support/grown_up_answer.h"

namespace tw::game::menutest {
namespace {

// ---- Curtain and scene changes ----------------------------------------------------------------------------------

TEST_F(MenuManagerTest, CurtainClosesLoadsAfterTwoSecondsAndTheNextSceneOpensIt) {
    MenuManager& m = enter("HospitalLevel");
    EXPECT_EQ(curtainState(), "LoadingIdle");
    EXPECT_FALSE(curtainBlocks());
    m.HomeButtonPressed();
    EXPECT_TRUE(curtainBlocks());
    EXPECT_TRUE(g(GameId::Hospital).playLoadingDepart);
    run(0.1);
    EXPECT_EQ(curtainState(), "LoadingArriving");
    // The total is now 1.95 seconds, just short of the two-second load; the next 0.1 carries it
    // past.
    run(1.85);
    EXPECT_EQ(world.activeSceneName(), "HospitalLevel");
    run(0.1);
    ASSERT_EQ(world.activeSceneName(), "HospitalMainScene");
    EXPECT_EQ(curtainState(), "LoadingDeparting");
    EXPECT_TRUE(curtainBlocks());
    // The departing curtain blocks input until its animation has run, which takes up to a second.
    run(1.0);
    EXPECT_FALSE(curtainBlocks());
}

TEST_F(MenuManagerTest, ArrivalKeepsInputBlockedForTheUnlockAnimationExceptInHandAndFoot) {
    struct Case {
        GameId game;
        bool stillBlocked;
    };
    for (Case c : {Case{GameId::Hospital, true}, Case{GameId::Ear, true}, Case{GameId::Hand, false},
                   Case{GameId::Foot, false}}) {
        SCOPED_TRACE(contextName(c.game));
        // Both flags are set by hand before entering, which puts the scene in the state it has
        // after a next-patient change.
        g(c.game).playLoadingDepart = true;
        g(c.game).playCharacterUnlockAnimation = true;
        enter(std::string(variant(c.game).scenes.characterSelect));
        // Long enough for the curtain to have opened, so input still blocked after this is held
        // for the unlock animation.
        run(1.1);
        EXPECT_EQ(curtainBlocks(), c.stillBlocked);
    }
}

TEST_F(MenuManagerTest, PlayGoesStraightToPatientSelectionWithoutTheDepartingCurtain) {
    g(GameId::Ear).playLoadingDepart = true;
    MenuManager& m = enter("EarDoctorMainScene");
    // Lets the main menu's own curtain finish opening, so that the block checked below comes from
    // the play button.
    run(1.1);
    m.PlayButtonPressed();
    EXPECT_TRUE(curtainBlocks());
    // One frame is enough here, as this change does not wait for the two-second curtain.
    world.step(kFrame);
    ASSERT_EQ(world.activeSceneName(), "EarDoctorCharacterSelect");
    EXPECT_FALSE(g(GameId::Ear).playLoadingDepart);
    EXPECT_EQ(curtainState(), "LoadingIdle");
    EXPECT_FALSE(curtainBlocks());
}

TEST_F(MenuManagerTest, LeavingPatientSelectionForTheMainMenuDropsTheCurtainFlag) {
    g(GameId::Hospital).playLoadingDepart = true;
    MenuManager& m = enter("HospitalCharacterSelect");
    m.LoadScene("HospitalMainScene");
    EXPECT_FALSE(g(GameId::Hospital).playLoadingDepart);
    // Set again because the call above cleared it. The second half shows that the same target
    // keeps the flag when the scene being left is the treatment scene.
    g(GameId::Hospital).playLoadingDepart = true;
    enter("HospitalLevel").LoadScene("HospitalMainScene");
    EXPECT_TRUE(g(GameId::Hospital).playLoadingDepart);
}

// LoadSceneAsync keeps the curtain flag and loads without blocking: the scene is prepared a frame ahead.
TEST_F(MenuManagerTest, LoadSceneAsyncKeepsTheCurtainFlagAndPreparesTheSceneFirst) {
    g(GameId::Hospital).playLoadingDepart = true;
    enter("HospitalCharacterSelect").LoadSceneAsync("HospitalMainScene");
    EXPECT_TRUE(g(GameId::Hospital).playLoadingDepart);
    // The load takes two frames: the first prepares the scene while the old one stays active, the
    // second switches to it.
    world.step(kFrame);
    EXPECT_EQ(world.activeSceneName(), "HospitalCharacterSelect");
    EXPECT_EQ(scenes.prepared, std::vector<std::string>{"HospitalMainScene"});
    world.step(kFrame);
    EXPECT_EQ(world.activeSceneName(), "HospitalMainScene");
}

TEST_F(MenuManagerTest, HomeButtonLeavesOnlyTheTreatmentSceneExceptInHandAndFoot) {
    struct Case {
        std::string scene;
        bool leaves;
    };
    for (const Case& c :
         {Case{"HospitalCharacterSelect", false}, Case{"DentistMainScene", false}, Case{"EarDoctorLevel", true},
          Case{"HandDoctorCharacterSelect", true}, Case{"FootDoctorMapScene", true}}) {
        SCOPED_TRACE(c.scene);
        GameId game = *gameOfScene(c.scene);
        enter(c.scene).HomeButtonPressed();
        // The flag is set even where the button does not leave the scene, so it alone does not
        // prove that a load is coming.
        EXPECT_TRUE(g(game).playLoadingDepart);
        run(2.1);
        EXPECT_EQ(world.activeSceneName(), c.leaves ? std::string(variant(game).scenes.mainMenu) : c.scene);
    }
}

TEST_F(MenuManagerTest, WithoutACurtainTheCurtainSequenceLoadsNothing) {
    // Must be set before enter(), which builds the scene.
    withoutCurtain = true;
    MenuManager& m = enter("DentistLevel");
    m.GoToNextPatient();
    // Well past the two seconds at which the load would have come: the load is part of the curtain
    // sequence and does not happen without one.
    run(2.5);
    EXPECT_EQ(world.activeSceneName(), "DentistLevel");
}

TEST_F(MenuManagerTest, AnUnknownSceneIsLoggedAndTheCurrentSceneStays) {
    MenuManager& m = enter("FootDoctorMainScene");
    log::Capture logs;
    m.LoadScene("FootDoctorArcade");
    EXPECT_TRUE(logs.contains("Can't load scene: Scene 'FootDoctorArcade' is not in the build list"));
    m.LoadScene("");
    EXPECT_TRUE(logs.contains("Can't load scene: Level name to set"));
    // This path closes the curtain before the load fails, so the failure has to open it again and
    // release the input.
    m.LoadSceneWithLoading("FootDoctorArcade");
    run(2.5);
    EXPECT_EQ(world.activeSceneName(), "FootDoctorMainScene");
    EXPECT_FALSE(curtainBlocks()) << "the player must not stay behind a closed curtain";
    EXPECT_EQ(curtainState(), "LoadingIdle");

    // Removes the target of the play button from the build list. That button blocks input too, so
    // its failed load must also release it.
    scenes.names.erase(std::find(scenes.names.begin(), scenes.names.end(), "FootDoctorCharacterSelect"));
    m.PlayButtonPressed();
    run(0.1);
    EXPECT_EQ(world.activeSceneName(), "FootDoctorMainScene");
    EXPECT_FALSE(curtainBlocks());
}

// ---- Rate prompt ------------------------------------------------------------------------------------------------

TEST_F(MenuManagerTest, RatePromptAfterMoreThanFiveStartsNotOnSundaysAndNeverAfterAnAnswer) {
    // Guards the table below: it relies on the fixture's dates being a Monday and a Sunday, with
    // days counted from Sunday as 0.
    ASSERT_EQ(kMonday.dayOfWeek(), 1);
    ASSERT_EQ(kSunday.dayOfWeek(), 0);
    struct Case {
        std::string scene;
        int starts;
        LocalDateTime day;
        int alreadyRated;
        bool prompt;
        int countAfter;
    };
    // Five starts are not enough and six are. In the hospital a prompt resets the count to 0,
    // while a Sunday leaves it at 6, so the prompt can still come on another day. The other games
    // reset the count above five without showing anything.
    const Case cases[] = {
        {"HospitalMainScene", 5, kMonday, 0, false, 5},
        {"HospitalMainScene", 6, kMonday, 0, true, 0},
        {"HospitalMainScene", 6, kSunday, 0, false, 6},
        {"HospitalMainScene", 9, kMonday, 1, false, 9},
        {"HospitalCharacterSelect", 9, kMonday, 0, false, 9},
        {"DentistMainScene", 6, kSunday, 0, false, 0},  // the other games only restart the counter, every day
        {"HandDoctorMainScene", 7, kMonday, 0, false, 0},
        {"EarDoctorMainScene", 3, kMonday, 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " starts " + std::to_string(c.starts) + " day " + c.day.format());
        store->deleteAll();
        store->setInt(keys::kAppStartedNumber, c.starts);
        // Written only when set, so the unrated cases run without the key, as on a first start.
        if (c.alreadyRated) store->setInt(keys::kAlreadyRated, c.alreadyRated);
        // Saving here leaves the store unmodified, so the dirty check below speaks only of what
        // the manager wrote.
        store->save();
        // The clock has to be set before the scene is entered, because the prompt is decided on
        // entry.
        world.wallClock().useVirtualTime(c.day);
        MenuManager& m = enter(c.scene);
        EXPECT_EQ(popup("PopUpRate")->activeSelf(), c.prompt);
        EXPECT_EQ(store->getInt(keys::kAppStartedNumber), c.countAfter);
        // The rate state is compared for main menus only; the patient selection leaves the counter
        // alone.
        if (c.scene.find("MainScene") != std::string::npos) {
            EXPECT_EQ(rateState(world, *gameOfScene(c.scene)).appStartedNumber, c.countAfter);
            EXPECT_EQ(rateState(world, *gameOfScene(c.scene)).alreadyRated, c.alreadyRated);
        }
        EXPECT_FALSE(store->dirty()) << "the reset counter is saved at once";
        if (c.prompt) {
            EXPECT_EQ(m.popups.currentPopUpMenu.get(), popup("PopUpRate"));
            // The prompt holds the lock like every other popup.
            m.ShowPopUpMenu(popup("Settings"));
            EXPECT_FALSE(popup("Settings")->activeSelf());
        }
    }
}

TEST_F(MenuManagerTest, RateButtonOpensTheStorePageOfAWellFormedApplicationId) {
    struct Case {
        GameId game;
        std::string appId;
        std::string opened;  // "" = nothing
        std::string logLine;
    };
    // The id becomes part of the address, so it must look like a package name. An "&" would start
    // another parameter, and line breaks must reach the log in escaped form to keep the message on
    // one line. The hand and foot games answer with a reminder instead of opening anything.
    const Case cases[] = {
        {GameId::Hospital, "com.tumbleward.kids", "market://details?id=com.tumbleward.kids", "Open URL"},
        {GameId::Dentist, "com.quillora.kids", "market://details?id=com.quillora.kids", "Open URL"},
        {GameId::Hospital, "com.x&id=evil", "", "is not a package name"},
        {GameId::Ear, "", "", "is not a package name"},
        {GameId::Dentist, "com.x\r\nOpen URL: market://details?id=com.evil", "", "com.x\\r\\nOpen URL"},
        {GameId::Hand, "com.Test.Package.Name", "", "Add your app URL here!"},
        {GameId::Foot, "com.Test.Package.Name", "", "Enter your application URL here!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)) + " " + c.appId);
        MenuManager& m = enter(std::string(variant(c.game).scenes.mainMenu));
        // Replaced after the scene is entered, so the button has to read the id at the time of the
        // click.
        g(c.game).applicationID = c.appId;
        size_t before = platform.openedUrls().size();
        log::Capture logs;
        m.RateButtonClicked();
        EXPECT_EQ(platform.openedUrls().size(), before);  // nothing before a grown-up answered
        // The grown-up question appears only for an id that may be opened; a refused id ends
        // before it.
        EXPECT_EQ(twtest::openGrownUpGate(world) != nullptr, !c.opened.empty());
        if (c.opened.empty()) {
            EXPECT_EQ(platform.openedUrls().size(), before);
        } else {
            ASSERT_TRUE(twtest::answerGrownUpGate(world));
            ASSERT_EQ(platform.openedUrls().size(), before + 1);
            EXPECT_EQ(platform.openedUrls().back(), c.opened);
        }
        EXPECT_TRUE(logs.contains(c.logLine));
        for (const std::string& line : logs.lines())
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a forged log line: " << line;
    }
}

// ---- Next patient -----------------------------------------------------------------------------------------------

TEST_F(MenuManagerTest, NextPatientUnlocksThePatientAfterTheNewestOneAndSavesTheList) {
    GlobalState& s = g(GameId::Hospital);
    s.characterLocks = {"ja", "nein", "nein", "nein", "nein"};
    // The patient just treated is also the newest open one, which is the condition for opening the
    // next.
    s.selectedCharacterIndex = s.lastUnlockedCharacterIndex = 0;
    MenuManager& m = enter("HospitalLevel");
    m.NextPatientPressed();
    EXPECT_EQ(s.lastUnlockedCharacterIndex, 1);
    // Entry 1 changes from "nein" to its unlock word and the rest stays as it was. The list is
    // saved before the scene changes, so the unlock does not depend on the load.
    EXPECT_EQ(store->getString(keys::kCharacterLocks), "ja," + unlockWord(GameId::Hospital, 1) + ",nein,nein,nein");
    EXPECT_FALSE(store->dirty());
    EXPECT_TRUE(patientUnlocked(world, GameId::Hospital, 1));
    EXPECT_TRUE(s.playCharacterUnlockAnimation);
    EXPECT_TRUE(s.playLoadingDepart);
    run(2.05);
    EXPECT_EQ(world.activeSceneName(), "HospitalCharacterSelect");
    EXPECT_TRUE(curtainBlocks()) << "held for the unlock animation";
}

TEST_F(MenuManagerTest, NextPatientUnlocksNothingForAnOlderLastOrForeignPatient) {
    struct Case {
        GameId game;
        std::vector<std::string> locks;
        int selected, last;
        bool unlocks;
    };
    // An unlock needs the selected patient to be the newest one and a next patient to exist.
    // Dentist 1 of ten opens 2. Hospital 0 with newest 2 is a replay, and ear 4 in a five-entry
    // list has no entry 5 to write.
    const Case cases[] = {
        {GameId::Hospital, {"ja", "offen1", "offen2", "nein", "nein"}, 0, 2, false},      // replaying an older one
        {GameId::Hospital, {"ja", "offen1", "offen2", "offen3", "offen4"}, 4, 4, false},  // the last patient
        // A dentist list is longer than the hospital's five patients: no sixth hospital patient to open.
        {GameId::Hospital,
         {"ja", "ja", "offen2", "offen3", "offen4", "nein", "nein", "nein", "nein", "nein"},
         4,
         4,
         false},
        {GameId::Ear, {"ja", "ja", "nein", "nein", "nein"}, 4, 4, false},  // a hospital list, too short
        {GameId::Dentist, {"ja", "ja", "nein", "nein", "nein", "nein", "nein", "nein", "nein", "nein"}, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)) + " selected " + std::to_string(c.selected));
        // Starts each case with an empty store, so the presence of the key shows whether this case
        // wrote the list.
        store->deleteAll();
        GlobalState& s = g(c.game);
        s.characterLocks = c.locks;
        s.selectedCharacterIndex = c.selected;
        s.lastUnlockedCharacterIndex = c.last;
        s.playCharacterUnlockAnimation = false;
        enter(std::string(variant(c.game).scenes.level)).NextPatientPressed();
        EXPECT_EQ(store->hasKey(keys::kCharacterLocks), c.unlocks);
        EXPECT_EQ(s.playCharacterUnlockAnimation, c.unlocks);
        EXPECT_EQ(s.lastUnlockedCharacterIndex, c.last + (c.unlocks ? 1 : 0));
        if (c.unlocks) {
            EXPECT_EQ(s.characterLocks[size_t(c.last + 1)], unlockWord(c.game, c.last + 1));
        }
        run(2.05);
        // The scene changes whether or not a patient was unlocked.
        EXPECT_EQ(world.activeSceneName(), variant(c.game).nextPatientScene);
    }
}

TEST_F(MenuManagerTest, HandAndFootGoToPatientSelectionWithoutUnlocking) {
    for (GameId game : {GameId::Hand, GameId::Foot}) {
        store->deleteAll();
        enter(std::string(variant(game).scenes.level)).NextPatientPressed();
        // No key at all may appear, so neither game stores anything on this path.
        EXPECT_TRUE(store->keys().empty());
        run(2.05);
        EXPECT_EQ(world.activeSceneName(), variant(game).nextPatientScene);
        EXPECT_EQ(curtainState(), "LoadingDeparting");
    }
}

// ---- Exit -------------------------------------------------------------------------------------------------------

TEST_F(MenuManagerTest, ExitQuitsOrReturnsToTheHubWithoutTheGamesHolder) {
    struct Case {
        GameId game;
        bool quits;
        const char* logLine;
    };
    for (Case c : {Case{GameId::Hospital, true, ""}, Case{GameId::Dentist, true, "Exit"}, Case{GameId::Ear, false, ""},
                   Case{GameId::Hand, false, "Exit!!!"}, Case{GameId::Foot, false, "Exit!"}}) {
        SCOPED_TRACE(contextName(c.game));
        World fresh;  // a quit cannot be taken back
        fresh.services() = world.services();
        // The copied services still point to the fixture's platform, which belongs to another
        // world. This one is tied to the new world, so that a quit request arrives there.
        DesktopPlatform own(fresh, headlessOptions());
        fresh.services().platform = &own;
        fresh.setSceneSource(&scenes);
        // Created before the main menu is loaded, as in a real start. The holder survives scene
        // loads, so returning to the hub has to remove it explicitly.
        Node& holder = fresh.createNode("GlobalVariables");
        addByName(holder, registeredName(c.game, "GlobalVariables"));
        fresh.loadSceneNow(std::string(variant(c.game).scenes.mainMenu));
        fresh.step(kFrame);
        log::Capture logs;
        fresh.findQuiet("Canvas")->get<MenuManager>()->ExitApp();
        fresh.step(kFrame);
        EXPECT_EQ(fresh.quitRequested(), c.quits);
        if (*c.logLine) {
            EXPECT_TRUE(logs.contains(c.logLine));
        }
        EXPECT_EQ(fresh.activeSceneName(), c.quits ? variant(c.game).scenes.mainMenu : "DentistSplash");
        EXPECT_EQ(fresh.findQuiet("GlobalVariables") != nullptr, c.quits);
        // The state's handle to the holder turns false together with the destroyed node.
        EXPECT_EQ(bool(globals(fresh, c.game).globalVariables), c.quits);
    }
}

TEST_F(MenuManagerTest, LeavingForAMissingHubKeepsTheGameAlive) {
    scenes.names.erase(std::find(scenes.names.begin(), scenes.names.end(), "DentistSplash"));
    Node& holder = world.createNode("GlobalVariables");
    addByName(holder, "EarDoctor::GlobalVariables");
    MenuManager& m = enter("EarDoctorMainScene");
    log::Capture logs;
    m.ExitApp();
    run(0.1);
    EXPECT_TRUE(logs.contains("Can't load scene: Scene 'DentistSplash' is not in the build list"));
    EXPECT_EQ(world.activeSceneName(), "EarDoctorMainScene");
    // The holder may be removed only if the hub can be loaded; otherwise the game would go on in
    // its old scene without it.
    EXPECT_NE(world.findQuiet("GlobalVariables"), nullptr);
}

TEST_F(MenuManagerTest, ExitPopupOpensFromTheMainMenuAndTheDentistsClosesAtOnce) {
    MenuManager& m = enter("DentistMainScene");
    ASSERT_EQ(m.exitPopUp.get(), popup("PopUpDialog"));
    m.ExitPopUpShow();
    EXPECT_TRUE(popup("PopUpDialog")->activeSelf());
    m.ExitPopUpHide();
    // The dentist's popup disappears in the same call, but the lock that keeps other popups closed
    // lasts until the hide sequence ends, within the next 0.35 seconds.
    EXPECT_FALSE(popup("PopUpDialog")->activeSelf());
    EXPECT_TRUE(m.popups.popupOpened) << "the lock is released by the hide sequence";
    run(0.35);
    EXPECT_FALSE(m.popups.popupOpened);

    MenuManager& ear = enter("EarDoctorMainScene");
    ear.ExitPopUpShow();
    ear.ExitPopUpHide();
    EXPECT_TRUE(popup("PopUpDialog")->activeSelf()) << "the ear game lets it play its close animation";
    // The foot game's main menu has no exit popup, so this pointer can be null and must be checked
    // before use.
    EXPECT_EQ(enter("FootDoctorMainScene").exitPopUp.get(), nullptr);
}

}  // namespace
}  // namespace tw::game::menutest
