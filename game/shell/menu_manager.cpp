/*
 * Sets up a scene's menus on its first frame, switches between them, polls the back key and fills
 * the message popup. The awake step puts the muted pictures on the sound button and starts the
 * scene's arrival; start then resolves popups, hides nodes, may open the first menu, frees the
 * popup lock and may end with the rate prompt. From then on update reacts to the back key. Games
 * differ through a MenuTraits record picked by game id, while popup work goes to popups and loads
 * go to scenes.
 */
#include "game/shell/menu_manager.h"

#include <algorithm>
#include <initializer_list>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/rate.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"
#include "game/variants/store_keys.h"
#include "game/variants/variant_table.h"

namespace tw::game {
namespace {

// The table in menuTraits copies these lists on its first call, so that call has to come after
// this file's static initialisation. The views point at string literals, which live as long as the
// program, so the copies stay valid.
const std::vector<std::string_view> kToolPickersKeptOpen = {"PlastersPopup", "ThermometersPopup", "HammerPopup"};
const std::vector<std::string_view> kPanelsKeptOpen = {"NailPanel1", "NailPanel2",  "NailPanel3",      "NailPanel4",
                                                       "NailPanel5", "SewingWound", "BonesPuzzleGame", "PlastersPopup"};

// The empty braces zero the record, so a flag not set here is false. The other four builders start
// from this record, directly or through another, so a new flag is off in every game until a
// builder turns it on.
MenuTraits hospitalTraits() {
    MenuTraits t{};
    t.hideWait = 1.2;
    t.restore = MenuTraits::Restore::ToolPickers;
    t.backFromLevel = true;
    t.backKeepsOpen = kToolPickersKeptOpen;
    return t;
}

// Keeps the hospital's list of pickers the back key leaves open, but turns backFromLevel off
// again, so update leaves from patient selection instead of the treatment scene.
MenuTraits dentistTraits() {
    MenuTraits t = hospitalTraits();
    t.hideWait = 0.3;
    t.watchVideoDialogOverlays = true;
    t.overlaysOnlyInLevel = true;
    t.restore = MenuTraits::Restore::DentistPickers;
    t.breathParticle = true;
    t.findSpecialOffer = true;
    t.findExitPopUp = true;
    t.backFromLevel = false;
    t.exitHideDeactivatesAtOnce = true;
    t.exitLogLine = "Exit";
    return t;
}

// Built on the dentist's record: the 0.3 hide wait and the overlay rules carry over, and a change
// made there reaches this game too.
MenuTraits earTraits() {
    MenuTraits t = dentistTraits();
    t.showMenuOnStart = true;
    t.playMusicOnMainMenu = true;
    t.exitShowActivatesFirst = true;
    t.exitHideDeactivatesAtOnce = false;
    t.exitLogLine = "";
    return t;
}

// Starts from the hospital, not the dentist, so hideWait is 1.2 and the overlay and breathParticle
// flags stay false. The foot game copies this record, so an edit here reaches it unless footTraits
// overrides the value.
MenuTraits handTraits() {
    MenuTraits t = hospitalTraits();
    t.restore = MenuTraits::Restore::PlastersByName;
    t.showMenuOnStart = true;
    t.findExitPopUp = true;
    t.homeFromAnyScene = true;
    t.backFromLevel = false;
    t.backKeepsOpen = kPanelsKeptOpen;
    t.logShowPopUp = true;
    t.arrivalAlwaysReleases = true;
    t.exitShowActivatesFirst = true;
    t.exitHideDeactivatesAtOnce = true;
    t.exitLogLine = "Exit!!!";
    t.reenablesBackButton = true;
    return t;
}

MenuTraits footTraits() {
    MenuTraits t = handTraits();
    t.findExitPopUp = false;
    t.logShowPopUp = false;
    t.exitLogLine = "Exit!";
    return t;
}

}  // namespace

// The table is built once, on the first call, and lives until the program ends, so callers can
// keep the reference.
const MenuTraits& menuTraits(GameId game) {
    static const PerGame<MenuTraits> table{{GameId::Hospital, hospitalTraits()},
                                           {GameId::Dentist, dentistTraits()},
                                           {GameId::Ear, earTraits()},
                                           {GameId::Hand, handTraits()},
                                           {GameId::Foot, footTraits()}};
    return table[game];
}

// The quoted names are bound to members here and need not match them: "HidPopUpExit" runs
// ExitPopUpHide. A C++ member can be renamed freely, but changing a string breaks whatever refers
// to it by that name.
void MenuManager::describe(TypeBuilder<MenuManager>& t) {
    t.field("currentMenu", &MenuManager::currentMenu)
        .field("disabledObjects", &MenuManager::disabledObjects)
        .field("soundButton", &MenuManager::soundButton)
        .field("loadingHolder", &MenuManager::loadingHolder)
        .field("plastersPopup", &MenuManager::plastersPopup)
        .field("hammersPopup", &MenuManager::hammersPopup)
        .field("thermometersPopup", &MenuManager::thermometersPopup)
        .field("magicPotionPanel", &MenuManager::magicPotionPanel)
        .field("colorsPopup", &MenuManager::colorsPopup)
        .field("stickersPopup", &MenuManager::stickersPopup)
        .field("breathParticle", &MenuManager::breathParticle)
        .field("ratePopUp", &MenuManager::ratePopUp)
        .field("crossPromotionInterstitial", &MenuManager::crossPromotionInterstitial)
        .field("specialOfferPopUp", &MenuManager::specialOfferPopUp)
        .field("exitPopUp", &MenuManager::exitPopUp);
    // The four operations whose string is a scene name are tagged "scene"; the message operations
    // also take strings, but theirs are plain text and carry no tag.
    t.op("ShowMenu", &MenuManager::ShowMenu)
        .op("CloseMenu", &MenuManager::CloseMenu)
        .op("ShowPopUpMenu", &MenuManager::ShowPopUpMenu)
        .op("ClosePopUpMenu", &MenuManager::ClosePopUpMenu)
        .op("EnableObject", &MenuManager::EnableObject)
        .op("DisableObject", &MenuManager::DisableObject)
        .op("LoadScene", &MenuManager::LoadScene)
        .naming("scene")
        .op("LoadSceneAsync", &MenuManager::LoadSceneAsync)
        .naming("scene")
        .op("OpenLevelScene", &MenuManager::OpenLevelScene)
        .naming("scene")
        .op("LoadSceneWithLoading", &MenuManager::LoadSceneWithLoading)
        .naming("scene")
        .op("ShowMessage", &MenuManager::ShowMessage)
        .op("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText)
        .op("ShowPopUpDialogTitleText", &MenuManager::ShowPopUpDialogTitleText)
        .op("ShowPopUpMessageCustomMessageText", &MenuManager::ShowPopUpMessageCustomMessageText)
        .op("ShowPopUpDialogCustomMessageText", &MenuManager::ShowPopUpDialogCustomMessageText)
        .op("ToggleSound", &MenuManager::ToggleSound)
        .op("PlayButtonClickSound", &MenuManager::PlayButtonClickSound)
        .op("RateButtonClicked", &MenuManager::RateButtonClicked)
        .op("HomeButtonPressed", &MenuManager::HomeButtonPressed)
        .op("PlayButtonPressed", &MenuManager::PlayButtonPressed)
        .op("NextPatientPressed", &MenuManager::NextPatientPressed)
        .op("GoToNextPatient", &MenuManager::GoToNextPatient)
        // Each game's scenes name its exit controls differently; they all lead to the game's exit action.
        .op("ExitButtonClicked", &MenuManager::ExitApp)
        .op("ExitApp", &MenuManager::ExitApp)
        .op("ExitClicked", &MenuManager::ExitApp)
        .op("ExitPopUpShow", &MenuManager::ExitPopUpShow)
        .op("ShowPopUpExit", &MenuManager::ExitPopUpShow)
        .op("ExitPopUpHide", &MenuManager::ExitPopUpHide)
        .op("HidPopUpExit", &MenuManager::ExitPopUpHide);
    // Reports the scenes, sounds and animator states that the code refers to by name and that no
    // field reveals. A new load or sound in the code needs an entry here, under the same condition
    // as its use: "Music" is listed just for games that play it on the main menu.
    t.uses([](const MenuManager& m, std::vector<NameRef>& out) {
        const GameVariant& v = variant(m.game());
        usesScenes(out, {v.scenes.mainMenu, v.scenes.characterSelect, v.nextPatientScene});
        if (v.leave == LeaveAction::BackToDentistSplash) usesScenes(out, {variant(hubGame()).scenes.splash});
        usesSounds(out, {"ButtonClick"});
        if (m.traits().playMusicOnMainMenu) usesSounds(out, {"Music"});
        usesStates(out, m.scenes.curtainAnimator(),
                   {SceneTransition::kLoadingArriving, SceneTransition::kLoadingDeparting});
    });
}

// A "Canvas" node without a manager is no failure yet: the search goes on through the live
// components. The result can be null, so callers have to check it.
MenuManager* MenuManager::of(World& world) {
    if (Node* canvas = world.findQuiet("Canvas"))
        if (auto* m = canvas->get<MenuManager>()) return m;
    for (Component* c : world.liveComponents())
        if (auto* m = dynamic_cast<MenuManager*>(c); m && !m->destroyed()) return m;
    log::error("No menu manager in scene '", world.activeSceneName(), "'");
    return nullptr;
}

// ---- Life cycle -------------------------------------------------------------------------------------------------

void MenuManager::awake() {
    // Nothing is done while sound is on: the pictures set in the scene are taken to be the "on"
    // state, and the muted ones replace them here.
    if (!SoundManager::soundOn(world(), game())) {
        SoundManager* sounds = SoundManager::instance(world(), game());
        Node* button = soundButton.get();
        if (sounds && button) {
            // Two pictures change separately: the button's own image and the icon on its first
            // child. A sprite without a name is skipped, which leaves the scene's picture in
            // place.
            if (auto* image = button->get<Image>(); image && !sounds->musicOffImageHolder.name.empty())
                image->setSprite(sounds->musicOffImageHolder.name);
            if (Node* icon = button->child(0))
                if (auto* image = icon->get<Image>(); image && !sounds->musicOffSprite.name.empty())
                    image->setSprite(sounds->musicOffSprite.name);
        }
    }
    // Outside the sound check, so the arrival runs whether or not the sound is off.
    scenes.arrive();
}

void MenuManager::start() {
    const GameVariant& v = variant(game());
    const MenuTraits& t = traits();
    bool mainMenu = inScene(v.scenes.mainMenu);
    if (mainMenu) {
        // Looks below this node first, then in the whole world. A hit replaces what the scene set;
        // a miss keeps it, and the warning appears just when the field is empty as well.
        auto findPopup = [this](NodeRef& field, const char* path) {
            Node* n = node().find(path);
            if (!n) n = world().findQuiet(path);
            if (n)
                field = NodeRef(n);
            else if (!field)
                log::warn("Menu manager: no \"", path, "\" in ", world().activeSceneName());
        };
        findPopup(crossPromotionInterstitial, "PopUps/PopUpInterstitial");
        findPopup(ratePopUp, "PopUps/PopUpRate");
        if (t.findSpecialOffer) findPopup(specialOfferPopUp, "PopUps/SpecialOfferPopUp");
        if (t.findExitPopUp) findPopup(exitPopUp, "PopUps/PopUpDialog");
        if (t.playMusicOnMainMenu) SoundManager::playSound(world(), game(), "Music");
    }
    // Nodes are switched off but stay in the list, empty entries included, so indexes into it keep
    // their meaning.
    for (NodeRef& n : disabledObjects)
        if (n) n->setActive(false);
    // Runs after the loop above, so a first menu that is also listed in disabledObjects still ends
    // up visible.
    if (t.showMenuOnStart && !inScene(v.scenes.map) && currentMenu) ShowMenu(currentMenu.get());
    // Cleared before the rate prompt opens, so that the prompt holds the popup lock like any other popup.
    popups.release();
    // Needs ratePopUp, which findPopup has resolved above.
    if (mainMenu) rateOnMainMenu();
}

// Copies the stored counters into the shared rate state, then decides whether the prompt is due.
// Games that don't offer the prompt skip the weekday test but still go through the counter reset.
void MenuManager::rateOnMainMenu() {
    KeyValueStore* store = world().store();
    if (!store) return;
    const GameVariant& v = variant(game());
    RateState& rate = rateState(world(), game());
    rate.alreadyRated = store->getInt(keys::kAlreadyRated);
    rate.appStartedNumber = store->getInt(keys::kAppStartedNumber);
    if (v.offersRatePrompt && world().wallClock().now().dayOfWeek() == 0) return;  // never asked on a Sunday
    // With a count of 5 nothing happens; 6 is the first value that goes on. Any non-zero
    // alreadyRated stops it for good.
    if (rate.alreadyRated != 0 || rate.appStartedNumber <= 5) return;
    // Leaves before the reset, so the count stays above 5 and the prompt is tried again on a later
    // visit to the main menu.
    if (v.offersRatePrompt && !ratePopUp) {
        log::warn("Rate prompt due, but there is no \"PopUps/PopUpRate\" in ", world().activeSceneName());
        return;
    }
    // Reset in memory and in the store before the popup opens, so the count has to climb past 5
    // again before the next prompt. A failed save is logged and does not hold the prompt back.
    rate.appStartedNumber = 0;
    store->setInt(keys::kAppStartedNumber, 0);
    if (!store->save()) log::error("Store: '", keys::kAppStartedNumber, "' not saved");
    if (v.offersRatePrompt) ShowPopUpMenu(ratePopUp.get());
}

void MenuManager::update() {
    if (!world().input().backPressed()) return;
    const GameVariant& v = variant(game());
    const MenuTraits& t = traits();
    // With backFromLevel set, back leaves the treatment scene; otherwise it leaves patient
    // selection.
    std::string_view leaveFrom = t.backFromLevel ? v.scenes.level : v.scenes.characterSelect;
    // Both flags must be clear, so a popup that is still opening also keeps the scene from
    // changing. In other scenes the key goes to closeOnBack even with no popup up.
    if (!popups.popupOpened && !popups.popupFullyOpened && inScene(leaveFrom))
        LoadScene(std::string(v.scenes.mainMenu));
    else
        popups.closeOnBack();
}

// ---- Menus --------------------------------------------------------------------------------------------------

void MenuManager::ShowMenu(Node* menu) {
    log::info("ShowMwnu   ", menu ? menu->name() : std::string());
    // The old menu is closed even if it is the one being shown: start passes currentMenu itself,
    // which is switched off and then on again. A null menu closes the old one and leaves no
    // current menu.
    if (Node* current = currentMenu.get()) {
        Menu::setOpenOn(current, false);
        current->setActive(false);
    }
    currentMenu = NodeRef(menu);
    if (!menu) return;
    // Activated before it is marked open, the reverse of the order used for closing.
    menu->setActive(true);
    Menu::setOpenOn(menu, true);
}

// Leaves currentMenu as it is, so after closing the current menu the next ShowMenu closes it once
// more.
void MenuManager::CloseMenu(Node* menu) {
    log::info("CloseMenu");
    if (!menu) return;
    Menu::setOpenOn(menu, false);
    menu->setActive(false);
}

// Calls setActive just on a change of the node's own flag, so repeated calls do nothing.
void MenuManager::EnableObject(Node* node) {
    if (node && !node->activeSelf()) node->setActive(true);
}

void MenuManager::DisableObject(Node* node) {
    log::info("Disable Object");
    if (node && node->activeSelf()) node->setActive(false);
}

// An empty name never matches, so a game without a certain scene is never taken to be in it.
bool MenuManager::inScene(std::string_view sceneName) const {
    return !sceneName.empty() && world().activeSceneName() == sceneName;
}

bool MenuManager::inLevel() const { return inScene(variant(game()).scenes.level); }

void MenuManager::LoadScene(const std::string& levelName) {
    if (levelName.empty()) {
        log::error("Can't load scene: Level name to set");
        return;
    }
    const SceneNames& s = variant(game()).scenes;
    // Cleared on the way from patient selection to the main menu alone; other routes keep the
    // value they find. It has to be set before the load starts.
    if (levelName == s.mainMenu && inScene(s.characterSelect)) globals(world(), game()).playLoadingDepart = false;
    scenes.load(levelName);
}

void MenuManager::LoadSceneAsync(const std::string& levelName) {
    if (levelName.empty()) {
        log::error("Can't load scene: Level name to set");
        return;
    }
    // Unlike LoadScene, this passes true to the load and leaves playLoadingDepart alone.
    scenes.load(levelName, true);
}

// ---- Messages ---------------------------------------------------------------------------------------------------

void MenuManager::ShowMessage(const std::string& message) { log::info(message); }

// If the node or its label is missing, the popup keeps its earlier text and the caller carries on.
void MenuManager::setMessageText(const char* path, const std::string& text) {
    Node* n = node().findOrLog(path);
    if (!n) return;
    if (auto* label = n->get<Text>())
        label->setText(text);
    else
        log::error("Message popup: '", n->path(), "' has no text label");
}

// Both texts are written before the popup opens, so it does not come up with the previous message.
void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& text) {
    setMessageText(kMessageHeader, title);
    setMessageText(kMessageText, text);
    ShowPopUpMenu(node().findOrLog(kMessagePopup));
}

void MenuManager::ShowPopUpDialog(const std::string& title, const std::string& text) { ShowPopUpMessage(title, text); }

// Sets the title without opening anything. Call it before ShowPopUpMessageCustomMessageText, which
// writes the body and opens the popup with whatever title was set last.
void MenuManager::ShowPopUpMessageTitleText(const std::string& title) { setMessageText(kMessageHeader, title); }

void MenuManager::ShowPopUpDialogTitleText(const std::string& title) { setMessageText(kMessageHeader, title); }

void MenuManager::ShowPopUpMessageCustomMessageText(const std::string& text) {
    setMessageText(kMessageText, text);
    ShowPopUpMenu(node().findOrLog(kMessagePopup));
}

void MenuManager::ShowPopUpDialogCustomMessageText(const std::string& text) { ShowPopUpMessageCustomMessageText(text); }

TW_REGISTER_GAME_CLASS(MenuManager, "MenuManager")

}  // namespace tw::game
