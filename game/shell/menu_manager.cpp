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
#include "game/meta/rate.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu.h"
#include "game/shell/sound_manager.h"
#include "game/variants/store_keys.h"
#include "game/variants/variant_table.h"
#include "game/variants/game_copies.h"

namespace tw::game {
namespace {

const std::vector<std::string_view> kToolPickersKeptOpen = {"PlastersPopup", "ThermometersPopup", "HammerPopup"};
const std::vector<std::string_view> kPanelsKeptOpen = {"NailPanel1", "NailPanel2",  "NailPanel3",      "NailPanel4",
                                                       "NailPanel5", "SewingWound", "BonesPuzzleGame", "PlastersPopup"};

MenuTraits hospitalTraits() {
    MenuTraits t{};
    t.hideWait = 1.2;
    t.restore = MenuTraits::Restore::ToolPickers;
    t.backFromLevel = true;
    t.backKeepsOpen = kToolPickersKeptOpen;
    return t;
}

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

MenuTraits earTraits() {
    MenuTraits t = dentistTraits();
    t.showMenuOnStart = true;
    t.playMusicOnMainMenu = true;
    t.exitShowActivatesFirst = true;
    t.exitHideDeactivatesAtOnce = false;
    t.exitLogLine = "";
    return t;
}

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

const char* flag(bool b) { return b ? "True" : "False"; }

}  // namespace

const MenuTraits& menuTraits(GameId game) {
    static const MenuTraits rows[5] = {hospitalTraits(), dentistTraits(), earTraits(), handTraits(), footTraits()};
    return rows[static_cast<int>(game)];
}

void MenuManagerBase::describe(TypeBuilder<MenuManagerBase>& t) {
    t.field("currentMenu", &MenuManagerBase::currentMenu)
        .field("disabledObjects", &MenuManagerBase::disabledObjects)
        .field("soundButton", &MenuManagerBase::soundButton)
        .field("loadingHolder", &MenuManagerBase::loadingHolder)
        .field("plastersPopup", &MenuManagerBase::plastersPopup)
        .field("hammersPopup", &MenuManagerBase::hammersPopup)
        .field("thermometersPopup", &MenuManagerBase::thermometersPopup)
        .field("magicPotionPanel", &MenuManagerBase::magicPotionPanel)
        .field("colorsPopup", &MenuManagerBase::colorsPopup)
        .field("stickersPopup", &MenuManagerBase::stickersPopup)
        .field("breathParticle", &MenuManagerBase::breathParticle)
        .field("ratePopUp", &MenuManagerBase::ratePopUp)
        .field("crossPromotionInterstitial", &MenuManagerBase::crossPromotionInterstitial)
        .field("specialOfferPopUp", &MenuManagerBase::specialOfferPopUp)
        .field("exitPopUp", &MenuManagerBase::exitPopUp);
    t.op("ShowMenu", &MenuManagerBase::showMenuAt)
        .op("CloseMenu", &MenuManagerBase::closeMenuAt)
        .op("ShowPopUpMenu", &MenuManagerBase::showPopUpAt)
        .op("ClosePopUpMenu", &MenuManagerBase::closePopUpAt)
        .op("EnableObject", &MenuManagerBase::enableAt)
        .op("DisableObject", &MenuManagerBase::disableAt)
        .op("LoadScene", &MenuManagerBase::loadAt)
        .op("LoadSceneAsync", &MenuManagerBase::loadAsyncAt)
        .op("OpenLevelScene", &MenuManagerBase::openLevelAt)
        .op("LoadSceneWithLoading", &MenuManagerBase::loadWithLoadingAt)
        .op("ShowMessage", &MenuManagerBase::messageAt)
        .op("ShowPopUpMessageTitleText", &MenuManagerBase::messageTitleAt)
        .op("ShowPopUpDialogTitleText", &MenuManagerBase::dialogTitleAt)
        .op("ShowPopUpMessageCustomMessageText", &MenuManagerBase::messageTextAt)
        .op("ShowPopUpDialogCustomMessageText", &MenuManagerBase::dialogTextAt)
        .op("ToggleSound", &MenuManagerBase::ToggleSound)
        .op("PlayButtonClickSound", &MenuManagerBase::PlayButtonClickSound)
        .op("RateButtonClicked", &MenuManagerBase::RateButtonClicked)
        .op("HomeButtonPressed", &MenuManagerBase::HomeButtonPressed)
        .op("PlayButtonPressed", &MenuManagerBase::PlayButtonPressed)
        .op("NextPatientPressed", &MenuManagerBase::NextPatientPressed)
        .op("GoToNextPatient", &MenuManagerBase::GoToNextPatient)
        // Each game's scenes name its exit controls differently; they all lead to the game's exit action.
        .op("ExitButtonClicked", &MenuManagerBase::ExitApp)
        .op("ExitApp", &MenuManagerBase::ExitApp)
        .op("ExitClicked", &MenuManagerBase::ExitApp)
        .op("ExitPopUpShow", &MenuManagerBase::ExitPopUpShow)
        .op("ShowPopUpExit", &MenuManagerBase::ExitPopUpShow)
        .op("ExitPopUpHide", &MenuManagerBase::ExitPopUpHide)
        .op("HidPopUpExit", &MenuManagerBase::ExitPopUpHide);
}

MenuManagerBase* MenuManagerBase::of(World& world) {
    if (Node* canvas = world.findQuiet("Canvas"))
        if (auto* m = canvas->get<MenuManagerBase>()) return m;
    for (Component* c : world.liveComponents())
        if (auto* m = dynamic_cast<MenuManagerBase*>(c); m && !m->destroyed()) return m;
    log::error("No menu manager in scene '", world.activeSceneName(), "'");
    return nullptr;
}

// ---- Life cycle -------------------------------------------------------------------------------------------------

void MenuManagerBase::awake() {
    if (!SoundManagerBase::soundOn(world(), game())) {
        SoundManagerBase* sounds = SoundManagerBase::instance(world(), game());
        Node* button = soundButton.get();
        if (sounds && button) {
            if (auto* image = button->get<Image>(); image && !sounds->musicOffImageHolder.name.empty())
                image->setSprite(sounds->musicOffImageHolder.name);
            if (Node* icon = button->child(0))
                if (auto* image = icon->get<Image>(); image && !sounds->musicOffSprite.name.empty())
                    image->setSprite(sounds->musicOffSprite.name);
        }
    }
    startCoroutine(arrivalSequence(), "Arrival");
}

Task MenuManagerBase::arrivalSequence() {
    if (!loadingHolder || !globals(world(), game()).playLoadingDepart) co_return;
    setCurtainBlocksInput(true);
    if (Animator* a = curtainAnimator()) a->play(kLoadingDeparting);
    co_await wait(kArrivalSeconds);
    // Patient selection keeps the curtain up until its unlock animation is over.
    if (traits().arrivalAlwaysReleases || !globals(world(), game()).playCharacterUnlockAnimation)
        setCurtainBlocksInput(false);
}

void MenuManagerBase::start() {
    const GameVariant& v = variant(game());
    const MenuTraits& t = traits();
    bool mainMenu = inScene(v.scenes.mainMenu);
    if (mainMenu) {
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
        if (t.playMusicOnMainMenu) SoundManagerBase::playSound(world(), game(), "Music");
    }
    for (NodeRef& n : disabledObjects)
        if (n) n->setActive(false);
    if (t.showMenuOnStart && !inScene(v.scenes.map) && currentMenu) ShowMenu(currentMenu.get());
    // Cleared before the rate prompt opens, so that the prompt holds the popup lock like any other popup.
    popupOpened = false;
    popupFullyOpened = false;
    if (mainMenu) rateOnMainMenu();
}

void MenuManagerBase::rateOnMainMenu() {
    KeyValueStore* store = world().store();
    if (!store) return;
    const GameVariant& v = variant(game());
    RateState& rate = rateState(world(), game());
    rate.alreadyRated = store->getInt(keys::kAlreadyRated);
    rate.appStartedNumber = store->getInt(keys::kAppStartedNumber);
    if (v.offersRatePrompt && world().wallClock().now().dayOfWeek() == 0) return;  // never asked on a Sunday
    if (rate.alreadyRated != 0 || rate.appStartedNumber <= 5) return;
    if (v.offersRatePrompt && !ratePopUp) {
        log::warn("Rate prompt due, but there is no \"PopUps/PopUpRate\" in ", world().activeSceneName());
        return;
    }
    rate.appStartedNumber = 0;
    store->setInt(keys::kAppStartedNumber, 0);
    if (!store->save()) log::error("Store: '", keys::kAppStartedNumber, "' not saved");
    if (v.offersRatePrompt) ShowPopUpMenu(ratePopUp.get());
}

void MenuManagerBase::update() {
    if (!world().input().backPressed()) return;
    const GameVariant& v = variant(game());
    const MenuTraits& t = traits();
    std::string_view leaveFrom = t.backFromLevel ? v.scenes.level : v.scenes.characterSelect;
    if (!popupOpened && !popupFullyOpened && inScene(leaveFrom)) {
        LoadScene(std::string(v.scenes.mainMenu));
    } else if (popupFullyOpened) {
        Node* popup = currentPopUpMenu.get();
        if (popup && std::find(t.backKeepsOpen.begin(), t.backKeepsOpen.end(), popup->name()) == t.backKeepsOpen.end())
            ClosePopUpMenu(popup);
    }
}

// ---- Menus and popups -------------------------------------------------------------------------------------------

void MenuManagerBase::ShowMenu(Node* menu) {
    log::info("ShowMwnu   ", menu ? menu->name() : std::string());
    if (Node* current = currentMenu.get()) {
        MenuBase::setOpenOn(current, false);
        current->setActive(false);
    }
    currentMenu = NodeRef(menu);
    if (!menu) return;
    menu->setActive(true);
    MenuBase::setOpenOn(menu, true);
}

void MenuManagerBase::CloseMenu(Node* menu) {
    log::info("CloseMenu");
    if (!menu) return;
    MenuBase::setOpenOn(menu, false);
    menu->setActive(false);
}

bool MenuManagerBase::isOverlay(const Node& menu) const {
    const MenuTraits& t = traits();
    bool named = menu.name() == kVideoNotAvailable || (t.watchVideoDialogOverlays && menu.name() == kWatchVideoDialog);
    return named && (!t.overlaysOnlyInLevel || inLevel());
}

void MenuManagerBase::ShowPopUpMenu(Node* menu) {
    if (!menu) {
        log::warn("ShowPopUpMenu: no popup node");
        return;
    }
    const MenuTraits& t = traits();
    if (t.logShowPopUp) {
        log::info(menu->name());
        log::info("popupOpened: ", flag(popupOpened));
        log::info("popupFullyOpened: ", flag(popupFullyOpened));
    }
    if (!popupOpened && !popupFullyOpened) {
        popupOpened = true;
        uint64_t serial = ++lockSerial_;
        if (t.breathParticle && inLevel()) breathParticleActive(false);
        menu->setActive(true);
        currentPopUpMenu = NodeRef(menu);
        MenuBase::setOpenOn(menu, true);
        startCoroutine(fullyOpenAfter(serial));
    }
    if (isOverlay(*menu)) {
        menu->setActive(true);
        currentPopUpMenu = NodeRef(menu);
        MenuBase::setOpenOn(menu, true);
    }
}

Task MenuManagerBase::fullyOpenAfter(uint64_t serial) {
    co_await wait(kFullyOpenDelay);
    // Only the popup that took the lock then may be declared fully open, not one that took it since.
    if (popupOpened && serial == lockSerial_) popupFullyOpened = true;
}

void MenuManagerBase::ClosePopUpMenu(Node* menu) {
    log::info("ClosePopUpMenu");
    if (!menu) return;
    startCoroutine(hideSequence(NodeRef(menu), lockSerial_));
}

Task MenuManagerBase::hideSequence(NodeRef menuRef, uint64_t serial) {
    Node* menu = menuRef.get();
    if (!menu) co_return;
    MenuBase::setOpenOn(menu, false);
    bool overlay = isOverlay(*menu);
    bool nailPanel = menu->name().find("NailPanel") != std::string::npos;
    co_await wait(nailPanel ? kNailPanelHideWait : traits().hideWait);

    menu = menuRef.get();
    if (serial != lockSerial_) {
        // The lock was released and taken by a newer popup meanwhile: this hide must not release that one.
        if (menu && menu != currentPopUpMenu.get()) menu->setActive(false);
        co_return;
    }
    if (overlay && inLevel()) {
        restoreUnderOverlay();
    } else {
        popupOpened = false;
        popupFullyOpened = false;
    }
    const MenuTraits& t = traits();
    if (t.breathParticle && inLevel()) breathParticleActive(true);
    if (t.reenablesBackButton && inScene(variant(game()).scenes.select)) {
        if (Node* back = findActiveNodeNamed(world(), "BackButton"))
            if (auto* button = back->get<Button>()) {
                button->setEnabled(true);
                button->interactable = true;
            }
    }
    if (menu) menu->setActive(false);
}

void MenuManagerBase::restoreUnderOverlay() {
    Node* under = nullptr;
    auto firstActive = [&under](std::initializer_list<const NodeRef*> candidates) {
        for (const NodeRef* c : candidates)
            if (Node* n = c->get(); n && n->activeInHierarchy()) {
                under = n;
                return;
            }
    };
    switch (traits().restore) {
        case MenuTraits::Restore::ToolPickers:
            firstActive({&plastersPopup, &hammersPopup, &thermometersPopup, &magicPotionPanel});
            break;
        case MenuTraits::Restore::DentistPickers:
            firstActive({&hammersPopup, &thermometersPopup, &colorsPopup, &stickersPopup});
            break;
        case MenuTraits::Restore::PlastersByName:
            under = findActiveNodeNamed(world(), "PlastersPopup");
            break;
    }
    if (under) {
        currentPopUpMenu = NodeRef(under);  // the picker underneath keeps the lock
        return;
    }
    // Nothing underneath: the message held the lock itself and must give it back.
    popupOpened = false;
    popupFullyOpened = false;
}

void MenuManagerBase::breathParticleActive(bool on) {
    if (Node* n = breathParticle.get()) n->setActive(on);
}

void MenuManagerBase::EnableObject(Node* node) {
    if (node && !node->activeSelf()) node->setActive(true);
}

void MenuManagerBase::DisableObject(Node* node) {
    log::info("Disable Object");
    if (node && node->activeSelf()) node->setActive(false);
}

Node* MenuManagerBase::resolve(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (Node* n = node().find(path)) return n;
    if (Node* n = world().findQuiet(path)) return n;
    if (path.find('/') == std::string::npos)
        if (Node* n = findActiveNodeNamed(world(), path)) return n;
    log::error("Menu manager: no node '", path, "' in scene '", world().activeSceneName(), "'");
    return nullptr;
}

TW_REGISTER_GAME_COPIES(MenuManager, MenuManagerBase)

}  // namespace tw::game

TW_REGISTER_AS(tw::game::MenuManagerBase, "MenuManagerBase")
