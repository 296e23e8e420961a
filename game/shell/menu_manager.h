#pragma once
// The menu manager of a scene (one per scene, on the node "Canvas"): switches menus, opens popups, moves between
// the game's scenes, handles the back key and carries the buttons' actions (home, play, next patient, exit, rate).
// Each concern keeps its rules in one place:
//   popup_lock.h        one popup at a time, the overlay messages, what the back key closes
//   scene_transition.h  loads, the loading curtain and the arrival
//   menu_buttons.cpp    the buttons' actions
//   menu_manager.cpp    fields and operations, the first frame, menus and the message popup
// Operations that take a node are given a path from the scene root ("PopUps/PopUpRate") in files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/shell/popup_lock.h"
#include "game/shell/scene_transition.h"
#include "game/shell/sound_manager.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class World;
}  // namespace tw

namespace tw::game {

// How the menu managers of the five games differ.
struct MenuTraits {
    double hideWait;                // after a popup's close animation (0.2 s for nail panels in every game)
    bool watchVideoDialogOverlays;  // "WatchVideoDialog" opens over a popup like "VideoNotAvailable"
    bool overlaysOnlyInLevel;       // ... and only in the treatment scene
    enum class Restore { ToolPickers, DentistPickers, PlastersByName } restore;  // under a closed overlay
    bool breathParticle;                          // breathParticle goes while a popup is up in the treatment scene
    bool showMenuOnStart;                         // ShowMenu(currentMenu) on the first frame, except in the map scene
    bool findSpecialOffer;                        // main menu: "PopUps/SpecialOfferPopUp"
    bool findExitPopUp;                           // main menu: "PopUps/PopUpDialog"
    bool playMusicOnMainMenu;                     // main menu: PlaySound("Music") on the first frame
    bool homeFromAnyScene;                        // HomeButtonPressed outside the treatment scene too
    bool backFromLevel;                           // back key step 1 leaves the treatment scene (else patient selection)
    std::vector<std::string_view> backKeepsOpen;  // popups the back key does not close
    bool logShowPopUp;                            // ShowPopUpMenu logs the popup and both flags
    bool arrivalAlwaysReleases;                   // the arrival curtain releases input even before an unlock animation
    bool exitShowActivatesFirst;                  // ExitPopUpShow activates the popup before opening it
    bool exitHideDeactivatesAtOnce;               // ExitPopUpHide deactivates the popup without waiting for its hide
    std::string_view exitLogLine;                 // logged by the exit action; "" = none
    bool reenablesBackButton;  // after a hide in the game's "select" scene: "BackButton" clickable again
};

const MenuTraits& menuTraits(GameId game);

class MenuManager : public Behaviour, public SoundButtonOwner {
    TW_COMPONENT(MenuManager)
public:
    static constexpr const char* kMessagePopup = "PopUps/PopUpMessage";
    static constexpr const char* kMessageHeader = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
    static constexpr const char* kMessageText =
        "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

    // Scene fields.
    NodeRef currentMenu;                   // the menu on screen; ShowMenu replaces it
    std::vector<NodeRef> disabledObjects;  // deactivated on the first frame; AnimEvents.OpenPopup opens them by index
    NodeRef soundButton;                   // its first child is the icon
    NodeRef loadingHolder;                 // the curtain: a canvas group, first child with the curtain animator
    NodeRef plastersPopup, hammersPopup, thermometersPopup, magicPotionPanel;  // hospital tool pickers
    NodeRef colorsPopup, stickersPopup;  // dentist and ear pickers (with hammers and thermometers)
    NodeRef breathParticle;              // dentist and ear treatment scenes
    // Found by path below this node on the main menu's first frame (a scene may also set them).
    NodeRef ratePopUp;                   // "PopUps/PopUpRate"
    NodeRef crossPromotionInterstitial;  // "PopUps/PopUpInterstitial"
    NodeRef specialOfferPopUp;           // "PopUps/SpecialOfferPopUp" (dentist, ear)
    NodeRef exitPopUp;                   // "PopUps/PopUpDialog" (dentist, ear, hand)
    // The concerns the operations below hand their work to.
    PopupLock popups{*this};
    SceneTransition scenes{*this};

    static void describe(TypeBuilder<MenuManager>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context
    const MenuTraits& traits() const { return menuTraits(game()); }
    Node* soundButtonNode() const override { return soundButton.get(); }

    // The scene's menu manager: the one on the root "Canvas", else the first live one; nullptr (logged) if none.
    static MenuManager* of(World& world);

    void awake() override;
    void start() override;
    void update() override;

    // Menus and popups. A null node is ignored.
    void ShowMenu(Node* menu);
    void CloseMenu(Node* menu);
    void ShowPopUpMenu(Node* menu) { popups.show(menu); }
    void ClosePopUpMenu(Node* menu) { popups.close(menu); }
    void EnableObject(Node* node);
    void DisableObject(Node* node);

    // Scenes. A name outside the build list is logged ("Can't load scene: ...") and the current scene stays.
    void LoadScene(const std::string& levelName);
    void LoadSceneAsync(const std::string& levelName);
    void OpenLevelScene(const std::string& levelName) { scenes.load(levelName); }
    void LoadSceneWithLoading(const std::string& sceneName) { scenes.loadBehindCurtain(sceneName); }
    bool curtainRunning() const { return scenes.curtainRunning(); }
    // The curtain's canvas group blocks input or lets it through (patient selection releases it, for one).
    void setCurtainBlocksInput(bool block) { scenes.setCurtainBlocksInput(block); }
    bool curtainBlocksInput() const { return scenes.curtainBlocksInput(); }
    bool inScene(std::string_view sceneName) const;
    bool inLevel() const;

    // Messages.
    void ShowMessage(const std::string& message);
    void ShowPopUpMessage(const std::string& title, const std::string& text);
    void ShowPopUpDialog(const std::string& title, const std::string& text);
    void ShowPopUpMessageTitleText(const std::string& title);
    void ShowPopUpDialogTitleText(const std::string& title);
    void ShowPopUpMessageCustomMessageText(const std::string& text);
    void ShowPopUpDialogCustomMessageText(const std::string& text);

    // Buttons.
    void ToggleSound();
    void PlayButtonClickSound();
    void RateButtonClicked();
    void HomeButtonPressed();
    void PlayButtonPressed();
    void NextPatientPressed();
    void GoToNextPatient();
    // The game's exit action: quit (hospital, dentist) or back to the hub's splash (ear, hand, foot).
    void ExitApp();
    void ExitPopUpShow();
    void ExitPopUpHide();

    // The unlock step of the next-patient action; true when a patient was unlocked (and "Karakteri" saved).
    bool unlockFinishedPatient();

private:
    void rateOnMainMenu();
    void leaveToHub();
    void quitApplication();
    void setMessageText(const char* path, const std::string& text);
};

}  // namespace tw::game
