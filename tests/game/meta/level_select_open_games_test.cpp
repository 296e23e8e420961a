/*
 * Plays the selection screens of the dentist and ear games and follows a choice from the card to
 * the loaded level scene. Each test builds a SelectWorld, enters the carousel scene and then looks
 * up nodes by path, so the order of these steps matters. Results are read from the shared game
 * state, from sounds counted by name and from the cards' animator states.
 */
#include <gtest/gtest.h>

#include "game/meta/level_select_fixture.h"
#include "game/shell/menu.h"

namespace tw::game::selecttest {
namespace {

std::string card(int i) { return "Canvas/ScrollView/Content/Card" + std::to_string(i); }

// Dereferences both lookups unchecked, so call it after enterCarousel has built the canvas.
LevelSelectManager& lsm(SelectWorld& w) { return *w.at("Canvas/LevelSelectManager")->get<LevelSelectManager>(); }

TEST(LevelSelectOpenGames, DentistAndEarHideTheLocksOfTheirChoosablePatientsWhateverIsStored) {
    // The dentist hides all eight (a padlock on a patient that can be chosen would mislead); the ear game
    // still shows one on card 7.
    struct Case {
        GameId game;
        int hidden;
    };
    for (Case k : {Case{GameId::Dentist, 8}, Case{GameId::Ear, 7}}) {
        SCOPED_TRACE(contextName(k.game));
        SelectWorld w(k.game);
        // Entry 2 is stored as locked, so a lock missing from card 2 below cannot be explained by
        // the stored list.
        ASSERT_EQ(w.g().characterLocks[2], "nein");
        w.enterCarousel(SelectionSceneSetup::of(k.game).count(9));
        for (int i = 0; i < 9; ++i) {
            // The count runs from card 0: with 8, cards 0 to 7 lose their lock and card 8 keeps
            // it; with 7, card 7 keeps it too.
            bool hidden = i < k.hidden;
            EXPECT_EQ(w.at(card(i) + "/LockImage")->get<Image>()->enabled(), !hidden) << i;
            EXPECT_EQ(w.at(card(i) + "/LockImage/Klapa")->get<Image>()->enabled(), !hidden) << i;
        }
        EXPECT_EQ(LevelSelectManager::inScene(w.world, k.game), &lsm(w)) << "the live instance";
        EXPECT_EQ(LevelSelectManager::inScene(w.world, GameId::Hospital), nullptr);
    }
}

TEST(LevelSelectOpenGames, EveryPatientFromZeroToSevenCanBeChosenWhateverIsStored) {
    struct Case {
        GameId game;
        int index;
    };
    for (Case k : {Case{GameId::Dentist, 2}, Case{GameId::Dentist, 7}, Case{GameId::Ear, 5}, Case{GameId::Ear, 7}}) {
        SCOPED_TRACE(std::string(contextName(k.game)) + " " + std::to_string(k.index));
        SelectWorld w(k.game);
        // Without a patient stored as locked, a manager that obeys the store would pass as well.
        ASSERT_FALSE(patientUnlocked(w.world, k.game, k.index));
        w.enterCarousel(SelectionSceneSetup::of(k.game).count(9));
        lsm(w).SelectCharacter(k.index);
        EXPECT_EQ(w.voices("CharacterSelected"), 1u);
        EXPECT_EQ(w.state(card(k.index)), "CharacterSelected") << "the card is the entry's parent";
        EXPECT_EQ(w.g().selectedCharacterIndex, k.index);
        // At 1.15 s the departure must not have begun; the flag has to be set by the time the
        // level is active.
        w.run(1.15);
        EXPECT_FALSE(w.g().playLoadingDepart);
        EXPECT_TRUE(w.runUntilScene(std::string(levelSelectTraits(k.game).levelScene), 4));
        EXPECT_TRUE(w.g().playLoadingDepart);
    }
}

TEST(LevelSelectOpenGames, AChoiceSwitchesOffTheWholeCanvasAndTheEffects) {
    SelectWorld w(GameId::Ear);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Ear));
    w.tap(card(0));  // the cards call the level select manager
    EXPECT_EQ(w.state(card(0)), "CharacterSelected");
    auto* group = w.at("Canvas")->get<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts);
    w.tap("Canvas/ForwardButton");  // reaches nothing now
    EXPECT_FALSE(w.carousel().buttonPressed);
    EXPECT_FALSE(w.at("Canvas/Sparkles")->activeSelf()) << "effects go off at once; the missing entry is skipped";
    // Called directly because taps no longer get through, so SelectCharacter itself has to refuse
    // the second choice.
    lsm(w).SelectCharacter(3);
    EXPECT_EQ(w.g().selectedCharacterIndex, 0) << "the patient being loaded stays the chosen one";
    EXPECT_TRUE(w.runUntilScene("EarDoctorLevel", 4));
}

TEST(LevelSelectOpenGames, AnIndexOutsideZeroToSevenIsStoredAndNothingHappens) {
    for (int index : {-1, 8, 9}) {
        SelectWorld w(GameId::Ear);
        // Ten cards give 8 and 9 a real card, so they are refused for their index and not for a
        // missing node.
        w.enterCarousel(SelectionSceneSetup::of(GameId::Ear).count(10));
        lsm(w).SelectCharacter(index);
        EXPECT_EQ(w.g().selectedCharacterIndex, index);
        EXPECT_EQ(w.voices("CharacterSelected"), 0u) << index;
        EXPECT_TRUE(w.at("Canvas/Sparkles")->activeSelf());
        w.run(4);
        EXPECT_EQ(w.world.activeSceneName(), "EarDoctorCharacterSelect");
    }
}

TEST(LevelSelectOpenGames, TheVideoRewardPopupOpensAndClosesThroughTheMenuManager) {
    SelectWorld w(GameId::Dentist);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Dentist));
    Node* popup = w.at("Canvas/PopUps/WatchVideo");
    lsm(w).ShowVideoRewardPopup();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(popup->get<Menu>()->isOpen());
    EXPECT_EQ(w.menu().popups.currentPopUpMenu.get(), popup);
    lsm(w).ShowVideoReward();
    lsm(w).CloseVideoRewardPopup();
    EXPECT_FALSE(popup->get<Menu>()->isOpen());
    // isOpen drops at once, while switching off the node and clearing popupOpened take a moment.
    w.run(0.5);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(w.menu().popups.popupOpened);
}

}  // namespace
}  // namespace tw::game::selecttest
