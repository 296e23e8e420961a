/*
 * Drives the menu managers of the five games through popups, the back key and menu swaps. A test
 * enters a scene, calls the manager, steps the world and reads the shared lock: popupOpened is
 * taken on show and freed after the hide wait, popupFullyOpened turns true once the 1.2 s opening
 * wait is over, and currentPopUpMenu points to the holder. Checks sit just before and just after a
 * wait ends, so a changed wait in the manager needs new run times here. Nodes and manager belong
 * to the loaded scene and are fetched again after enter.
 */
#include "game/shell/menu_manager.h"

#include <gtest/gtest.h>

#include "game/shell/menu_scene_fixture.h"

namespace tw::game::menutest {
namespace {

// ---- Popups -----------------------------------------------------------------------------------------------------

TEST_F(MenuManagerTest, OnePopupAtATimeAndTheLockLastsUntilTheEndOfTheHideWait) {
    // hideWait is the time in seconds from closing Settings until the lock is free: 1.2 s in the
    // hospital, hand and foot games, 0.3 s in the dentist and ear games.
    struct Case {
        GameId game;
        double hideWait;
    };
    for (Case c : {Case{GameId::Hospital, 1.2}, Case{GameId::Dentist, 0.3}, Case{GameId::Ear, 0.3},
                   Case{GameId::Hand, 1.2}, Case{GameId::Foot, 1.2}}) {
        SCOPED_TRACE(contextName(c.game));
        MenuManager& m = enter(std::string(variant(c.game).scenes.characterSelect));
        Node* settings = popup("Settings");
        Node* dialog = popup("PopUpDialog");
        ASSERT_FALSE(settings->activeSelf());

        m.ShowPopUpMenu(settings);
        EXPECT_TRUE(settings->activeSelf());
        EXPECT_TRUE(settings->get<Menu>()->isOpen());
        EXPECT_TRUE(m.popups.popupOpened);
        // Half a second is inside the 1.2 s opening wait, so a second popup is refused. The next
        // 0.75 s brings the total to 1.25 s, just past the wait.
        run(0.5);
        m.ShowPopUpMenu(dialog);  // opening: ignored
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_FALSE(m.popups.popupFullyOpened);
        run(0.75);
        EXPECT_TRUE(m.popups.popupFullyOpened);

        m.ClosePopUpMenu(settings);
        EXPECT_FALSE(settings->get<Menu>()->isOpen());
        // Stops 0.05 s short of the hide wait, then goes 0.05 s beyond it: for 1.2 s that is 1.15
        // s, or 69 frames, and then 1.25 s. The Menu reports closed at once, but the node and both
        // lock flags stay until the wait ends, which keeps a new popup from opening over one that
        // is still hiding.
        run(c.hideWait - 0.05);
        EXPECT_TRUE(m.popups.popupOpened && m.popups.popupFullyOpened);
        EXPECT_TRUE(settings->activeSelf());
        m.ShowPopUpMenu(dialog);  // still hiding: ignored
        EXPECT_FALSE(dialog->activeSelf());
        run(0.1);
        EXPECT_FALSE(m.popups.popupOpened || m.popups.popupFullyOpened);
        EXPECT_FALSE(settings->activeSelf());
        m.ShowPopUpMenu(dialog);
        EXPECT_TRUE(dialog->activeSelf());
        EXPECT_EQ(m.popups.currentPopUpMenu.get(), dialog);
    }
}

// The panel is closed in the same frame it was shown, so a close must work without waiting for the
// opening. At 0.15 s the lock is still held and at 0.25 s it is free, which brackets the 0.2 s
// wait. Settings hides at a different speed in different games; this panel must not.
TEST_F(MenuManagerTest, NailPanelsHideInAFifthOfASecondInEveryGame) {
    for (GameId game : kAllGames) {
        SCOPED_TRACE(contextName(game));
        MenuManager& m = enter(std::string(variant(game).scenes.level));
        Node* nail = popup("NailPanel1");
        m.ShowPopUpMenu(nail);
        m.ClosePopUpMenu(nail);
        run(0.15);
        EXPECT_TRUE(m.popups.popupOpened);
        run(0.1);
        EXPECT_FALSE(m.popups.popupOpened);
        EXPECT_FALSE(nail->activeSelf());
    }
}

TEST_F(MenuManagerTest, AStaleHideOrWaitDoesNotTouchTheNextPopupsLock) {
    // Dentist: a popup closed quickly frees the lock after 0.3 s, long before its own 1.2 s wait is over.
    MenuManager& m = enter("DentistMainScene");
    Node* first = popup("Settings");
    Node* second = popup("PopUpDialog");
    m.ShowPopUpMenu(first);
    m.ClosePopUpMenu(first);
    // Counted from the first show, the lock is free at 0.3 s and the second popup is shown at 0.4
    // s. The check at 1.3 s falls after the first popup's wait (1.2 s) but before the second one's
    // (1.6 s), and the last run reaches 1.7 s. A wait not tied to its own popup would mark the
    // second one fully opened too early.
    run(0.4);
    ASSERT_FALSE(m.popups.popupOpened);
    m.ShowPopUpMenu(second);
    run(0.9);  // the first popup's wait ends here
    EXPECT_FALSE(m.popups.popupFullyOpened) << "the second popup is only 0.9 s old";
    run(0.4);
    EXPECT_TRUE(m.popups.popupFullyOpened);

    // A second close while the popup is hiding (a button pressed twice) must not release the lock of the popup
    // opened after the first close has finished.
    m.ClosePopUpMenu(second);
    // Counted from the first close, the second close comes at 0.2 s, the lock is free at 0.3 s and
    // the other popup opens at 0.35 s. A hide begun by the second close would end at 0.5 s, and
    // the check at 0.55 s would then find the lock lost.
    run(0.2);
    m.ClosePopUpMenu(second);
    run(0.15);
    ASSERT_FALSE(m.popups.popupOpened);
    m.ShowPopUpMenu(first);
    run(0.2);
    EXPECT_TRUE(m.popups.popupOpened);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

// Whether an overlay may open depends on game, scene and overlay together. The dentist refuses
// VideoNotAvailable in the main scene but accepts it in the level, while the hospital accepts it
// in the main scene and refuses WatchVideoDialog in the level.
TEST_F(MenuManagerTest, VideoNotAvailableOpensOverAnOpenPopupWhereTheGameAllowsIt) {
    struct Case {
        GameId game;
        std::string scene;
        const char* overlay;
        bool opens;
    };
    const Case cases[] = {
        {GameId::Hospital, "HospitalMainScene", "VideoNotAvailable", true},
        {GameId::Hospital, "HospitalLevel", "WatchVideoDialog", false},
        {GameId::Dentist, "DentistMainScene", "VideoNotAvailable", false},
        {GameId::Dentist, "DentistLevel", "VideoNotAvailable", true},
        {GameId::Dentist, "DentistLevel", "WatchVideoDialog", true},
        {GameId::Ear, "EarDoctorCharacterSelect", "WatchVideoDialog", false},
        {GameId::Ear, "EarDoctorLevel", "WatchVideoDialog", true},
        {GameId::Hand, "HandDoctorMainScene", "VideoNotAvailable", true},
        {GameId::Foot, "FootDoctorLevel", "WatchVideoDialog", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " " + c.overlay);
        MenuManager& m = enter(c.scene);
        // No frame passes between the two shows, so Settings is still opening and holds the lock
        // when the overlay asks. A refused overlay stays inactive and leaves currentPopUpMenu on
        // Settings; an accepted one takes the field over.
        m.ShowPopUpMenu(popup("Settings"));
        m.ShowPopUpMenu(popup(c.overlay));
        EXPECT_EQ(popup(c.overlay)->activeSelf(), c.opens);
        EXPECT_EQ(m.popups.currentPopUpMenu.get(), c.opens ? popup(c.overlay) : popup("Settings"));
    }
}

// The lock goes back only to a popup that the game counts among its pickers. PlastersPopup shows
// the difference: it takes the lock back in the hospital and hand games, while in the dentist game
// it stays visible with the lock free.
TEST_F(MenuManagerTest, ClosingTheMessageInTheTreatmentSceneHandsTheLockBackToThePickerUnderneath) {
    struct Case {
        GameId game;
        const char* under;  // opened first; "" = the message alone
        bool lockStays;
    };
    const Case cases[] = {
        {GameId::Hospital, "PlastersPopup", true},
        {GameId::Hospital, "HammerPopup", true},
        {GameId::Hospital, "", false},  // nothing underneath: the lock must not stay taken for good
        {GameId::Dentist, "ColorsPopup", true},
        {GameId::Dentist, "PlastersPopup", false},  // not one of the dentist's pickers
        {GameId::Ear, "HammerPopup", true},
        {GameId::Hand, "PlastersPopup", true},
        {GameId::Foot, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)) + " under " + c.under);
        MenuManager& m = enter(std::string(variant(c.game).scenes.level));
        Node* under = *c.under ? popup(c.under) : nullptr;
        if (under) m.ShowPopUpMenu(under);
        Node* message = popup("VideoNotAvailable");
        m.ShowPopUpMenu(message);
        // 1.3 s outlasts the 1.2 s opening wait, and the 1.3 s after the close outlasts a hide
        // wait of either length, so the flags are read when both waits are over.
        run(1.3);
        m.ClosePopUpMenu(message);
        run(1.3);
        EXPECT_FALSE(message->activeSelf());
        EXPECT_EQ(m.popups.popupOpened, c.lockStays);
        if (c.lockStays) {
            EXPECT_EQ(m.popups.currentPopUpMenu.get(), under);
        }
        if (under) {
            EXPECT_TRUE(under->activeSelf());
        }
    }
}

TEST_F(MenuManagerTest, BreathingParticleGoesWhileAPopupIsUpInTheDentistAndEarTreatment) {
    for (GameId game : {GameId::Dentist, GameId::Ear}) {
        SCOPED_TRACE(contextName(game));
        MenuManager& m = enter(std::string(variant(game).scenes.level));
        Node* breath = world.findQuiet("Canvas/BreathParticle");
        // The particle has to go within the show call itself, as no frame is stepped before the
        // check. After the close, 0.35 s is just past the 0.3 s hide wait of these two games.
        m.ShowPopUpMenu(popup("HammerPopup"));
        EXPECT_FALSE(breath->activeSelf());
        m.ClosePopUpMenu(popup("HammerPopup"));
        run(0.35);
        EXPECT_TRUE(breath->activeSelf());
    }
    // The hospital scene holds the same particle and leaves it on, so hiding it must stay bound to
    // the game.
    MenuManager& m = enter("HospitalLevel");
    m.ShowPopUpMenu(popup("HammerPopup"));
    EXPECT_TRUE(world.findQuiet("Canvas/BreathParticle")->activeSelf());
}

// The fixture builds the back button with interactable false, so a true value must have been set
// while the test ran. The popup is closed at once, and 1.25 s covers the 1.2 s hide wait of both
// games.
TEST_F(MenuManagerTest, HandAndFootSelectScenesMakeTheBackButtonClickableAfterAHide) {
    for (GameId game : {GameId::Hand, GameId::Foot}) {
        MenuManager& m = enter(std::string(variant(game).scenes.select));
        auto* button = world.findQuiet("Canvas/BackButton")->get<Button>();
        m.ShowPopUpMenu(popup("Settings"));
        m.ClosePopUpMenu(popup("Settings"));
        run(1.25);
        EXPECT_TRUE(button->interactable) << contextName(game);
    }
}

TEST_F(MenuManagerTest, MessagePopupShowsTitleAndText) {
    MenuManager& m = enter("HospitalMainScene");
    m.ShowPopUpMessage("PICTURE NOT SAVED", "Galery folder could not be found.");
    // The texts are reached by their path through the message prefab, so renaming a node inside it
    // means changing this string too.
    const std::string body = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/";
    EXPECT_EQ(world.findQuiet(body + "HeaderHolder/TextHeader")->get<Text>()->text, "PICTURE NOT SAVED");
    EXPECT_EQ(world.findQuiet(body + "ContentHolder/TextBG/TextMessage")->get<Text>()->text,
              "Galery folder could not be found.");
    EXPECT_EQ(m.popups.currentPopUpMenu.get(), popup("PopUpMessage"));
    EXPECT_TRUE(popup("PopUpMessage")->activeSelf());
}

TEST_F(MenuManagerTest, MutedGameShowsTheMutedSoundButtonAndTheButtonTogglesTheSwitch) {
    // The sound manager has to exist before the scene and be marked to outlive loads, or entering
    // the scene would remove it. The switch is set to 0 before enter as well, so that the menu
    // meets a muted game on its first frame. The scene is built with the blue circle and the "on"
    // icon, so grey and "off" prove that the pictures were changed.
    Node* sounds = assets.instantiatePrefab(world, "Shell/SoundManager_Hospital");
    ASSERT_NE(sounds, nullptr);
    world.dontDestroyOnLoad(sounds);
    soundState(world, GameId::Hospital).soundOn = 0;
    MenuManager& m = enter("HospitalMainScene");
    Node* button = world.findQuiet("Canvas/SoundButton");
    EXPECT_EQ(button->get<Image>()->sprite.name, "shell/button_circle_grey");
    EXPECT_EQ(button->child(0)->get<Image>()->sprite.name, "shell/icon_sound_off");
    m.ToggleSound();
    EXPECT_TRUE(SoundManager::soundOn(world, GameId::Hospital));
    EXPECT_EQ(button->child(0)->get<Image>()->sprite.name, "shell/icon_sound_on");
    // In the sound manager's own tests the hospital toggle changes the icon and leaves the circle
    // alone, so the circle's return to blue needs its own check here.
    EXPECT_EQ(button->get<Image>()->sprite.name, "shell/button_circle_blue") << "the muted picture stayed";
    EXPECT_EQ(store->getInt(keys::kSoundOn), 1);
}

// ---- Back key ---------------------------------------------------------------------------------------------------

TEST_F(MenuManagerTest, BackKeyLeavesTheGamesBackSceneOrClosesAFullyOpenPopup) {
    // closes tells whether the back key should close the popup named in open. A row with a popup
    // has to expect its own scene, because the last check reads the node through a pointer into
    // the scene that was entered.
    struct Case {
        std::string scene;
        const char* open;  // fully open popup, "" = none
        std::string expectScene;
        bool closes;
    };
    const Case cases[] = {
        {"HospitalLevel", "", "HospitalMainScene", false},
        {"HospitalCharacterSelect", "", "HospitalCharacterSelect", false},
        {"DentistCharacterSelect", "", "DentistMainScene", false},
        {"DentistLevel", "", "DentistLevel", false},
        {"EarDoctorCharacterSelect", "", "EarDoctorMainScene", false},
        {"HandDoctorCharacterSelect", "", "HandDoctorMainScene", false},
        {"FootDoctorCharacterSelect", "", "FootDoctorMainScene", false},
        {"HospitalLevel", "Settings", "HospitalLevel", true},
        {"HospitalLevel", "PlastersPopup", "HospitalLevel", false},
        {"DentistLevel", "HammerPopup", "DentistLevel", false},
        {"HandDoctorLevel", "NailPanel1", "HandDoctorLevel", false},
        {"FootDoctorLevel", "SewingWound", "FootDoctorLevel", false},
        {"HandDoctorLevel", "HammerPopup", "HandDoctorLevel", true},  // only the hospital-style games keep it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " with " + c.open);
        MenuManager& m = enter(c.scene);
        Node* open = *c.open ? popup(c.open) : nullptr;
        if (open) {
            m.ShowPopUpMenu(open);
            // 1.3 s takes the popup past its opening wait; before that the key does nothing. After
            // the key, back steps one frame and run three more, about 0.07 s in all. That is far
            // less than the hide wait, so the check reads isOpen, which drops at once, and not the
            // active flag.
            run(1.3);
        }
        back();
        run(0.05);
        EXPECT_EQ(world.activeSceneName(), c.expectScene);
        if (open) {
            EXPECT_EQ(open->get<Menu>()->isOpen(), !c.closes);
        }
    }
}

// In HospitalLevel the key leaves the scene when no popup is up and closes Settings when it is
// fully open. Doing neither at 0.5 s shows that the opening wait blocks both.
TEST_F(MenuManagerTest, BackKeyDoesNothingWhileAPopupIsStillOpening) {
    MenuManager& m = enter("HospitalLevel");
    m.ShowPopUpMenu(popup("Settings"));
    run(0.5);
    back();
    run(0.05);
    EXPECT_EQ(world.activeSceneName(), "HospitalLevel");
    EXPECT_TRUE(popup("Settings")->get<Menu>()->isOpen());
}

// ---- Menus ------------------------------------------------------------------------------------------------------

TEST_F(MenuManagerTest, ShowMenuSwapsTheCurrentMenuAndTheLaterGamesShowItOnTheFirstFrame) {
    MenuManager& m = enter("HospitalMainScene");
    log::Capture logs;
    m.ShowMenu(popup("Settings"));
    // The expected text includes the message's spelling and its three spaces, so tidying the log
    // line in the manager breaks this check.
    EXPECT_TRUE(logs.contains("ShowMwnu   Settings"));
    m.ShowMenu(popup("PopUpDialog"));
    EXPECT_FALSE(popup("Settings")->activeSelf());
    EXPECT_TRUE(popup("PopUpDialog")->get<Menu>()->isOpen());
    EXPECT_EQ(m.currentMenu.get(), popup("PopUpDialog"));

    // currentMenu is set by the scene; the ear game shows it by itself, except on its map.
    auto withCurrentMenu = [this](const std::string& scene) {
        // The usual build runs first and then the menu is set, still ahead of the first frame that
        // enter steps. The callback stays in scenes.build after this call, so it captures this
        // alone and gets the scene name as a parameter.
        scenes.build = [this](World& w, const std::string& name) {
            bool built = buildMenuScene(w, name);
            manager()->currentMenu = NodeRef(popup("Settings"));
            return built;
        };
        enter(scene);
        return popup("Settings")->activeSelf();
    };
    EXPECT_TRUE(withCurrentMenu("EarDoctorMainScene"));
    EXPECT_FALSE(withCurrentMenu("EarDoctorMapScene"));
    EXPECT_FALSE(withCurrentMenu("HospitalMainScene"));
}

// Buttons and animation events name the node an operation works on by its path from the scene root.
TEST_F(MenuManagerTest, NodeOperationsTakeAScenePathAndAMissingOneChangesNothing) {
    MenuManager& m = enter("HospitalMainScene");
    Node* dialog = popup("PopUpDialog");
    EXPECT_TRUE(callOperation(m, "ShowMenu", std::string("Canvas/PopUps/PopUpDialog")));
    EXPECT_EQ(m.currentMenu.get(), dialog);
    EXPECT_TRUE(callOperation(m, "ShowPopUpMenu", std::string("Canvas/PopUps/Settings")));
    EXPECT_EQ(m.popups.currentPopUpMenu.get(), popup("Settings"));

    // Settings was shown just before the loop, so the first run of 1.5 s also carries it past the
    // opening wait, and popupFullyOpened holds from the first pass on. The same 1.5 s is longer
    // than a 1.2 s hide wait, so a delayed effect of an unknown path would show up too.
    for (const char* op :
         {"ShowMenu", "CloseMenu", "ShowPopUpMenu", "ClosePopUpMenu", "EnableObject", "DisableObject"}) {
        SCOPED_TRACE(op);
        log::Capture logs;
        callOperation(m, op, std::string("Canvas/PopUps/Nowhere"));
        run(1.5);
        EXPECT_TRUE(logs.contains("no node 'Canvas/PopUps/Nowhere'"));
        EXPECT_EQ(m.currentMenu.get(), dialog) << "a missing menu must not hide the one on screen";
        EXPECT_TRUE(dialog->activeSelf());
        EXPECT_EQ(m.popups.currentPopUpMenu.get(), popup("Settings"));
        EXPECT_TRUE(popup("Settings")->activeSelf() && m.popups.popupFullyOpened) << "the open popup keeps the lock";
    }
}

}  // namespace
}  // namespace tw::game::menutest
