// The buttons' actions of the menu manager.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/meta/grown_up_gate.h"
#include "game/meta/store_link.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "game/variants/store_keys.h"
#include "game/variants/variant_table.h"
#include "platform/platform.h"

namespace tw::game {

// ---- Buttons ----------------------------------------------------------------------------------------------------

void MenuManager::ToggleSound() { SoundManager::toggleSound(world(), game(), soundButton.get()); }

void MenuManager::PlayButtonClickSound() { SoundManager::playSound(world(), game(), "ButtonClick"); }

void MenuManager::RateButtonClicked() {
    const GameVariant& v = variant(game());
    if (v.rateLink == RateLink::LogOnly) {
        log::info(v.rateLogLine);
        return;
    }
    const std::string& id = globals(world(), game()).applicationID;
    if (!isValidPackageName(id)) {
        log::error("Rate: application id '", escapeForLog(id), "' is not a package name; no store page opened");
        return;
    }
    if (!Platform::of(world())) {
        log::error("Rate: no platform to open the store page with");
        return;
    }
    // The link is built now and held by value, so the callback needs neither this component nor
    // the id reference. The platform is looked up again when the callback runs.
    GrownUpGate::ask(
        world(),
        [&w = world(), link = storePageUrl(game(), id)] {
            if (Platform* platform = Platform::of(w)) platform->openUrl(link);
        },
        "the store page");
}

// The flag is set even when no scene is loaded. Outside a level the press has no further effect
// unless the game's traits allow going home from any scene.
void MenuManager::HomeButtonPressed() {
    globals(world(), game()).playLoadingDepart = true;
    const GameVariant& v = variant(game());
    if (traits().homeFromAnyScene || inLevel()) LoadSceneWithLoading(std::string(v.scenes.mainMenu));
}

void MenuManager::PlayButtonPressed() {
    globals(world(), game()).playLoadingDepart = false;
    // Raised before the load so that further presses are blocked while the scene changes.
    setCurtainBlocksInput(true);
    // An unknown scene keeps the player here; the curtain must not stay in the way.
    if (!scenes.load(std::string(variant(game()).scenes.characterSelect))) setCurtainBlocksInput(false);
}

// Opens the patient after the newest open one, and only when that newest one was just played. With
// selected and last both 2, entry 3 is opened and last becomes 3; a second call then finds 2
// against 3 and changes nothing.
bool MenuManager::unlockFinishedPatient() {
    const GameVariant& v = variant(game());
    if (!v.usesCharacterLocks()) return false;
    GlobalState& g = globals(world(), game());
    if (g.selectedCharacterIndex != g.lastUnlockedCharacterIndex) return false;  // an older patient: nothing opens
    int next = g.selectedCharacterIndex + 1;
    // A list written by a game with more patients may be longer than this game's own: open only patients it has.
    if (next < 1 || next >= int(g.characterLocks.size()) || next >= v.patients) return false;
    if (!writePatientUnlock(world(), game(), next)) return false;
    // Moves together with the list, as createShared would derive it from the stored text on the
    // next run.
    g.lastUnlockedCharacterIndex += 1;
    storePatientList(world(), game());
    // storePatientList only sets the text, so the save has to follow it. A missing store was
    // already logged there; a failed save is logged, and the patient stays open in memory.
    if (KeyValueStore* store = world().store(); store && !store->save())
        log::error("Store: '", keys::kCharacterLocks, "' not saved");
    g.playCharacterUnlockAnimation = true;
    return true;
}

// The unlock result is ignored on purpose of flow: the next scene loads whether or not a patient
// was opened. The unlock comes first so that scene finds the new state.
void MenuManager::NextPatientPressed() {
    unlockFinishedPatient();
    globals(world(), game()).playLoadingDepart = true;
    LoadSceneWithLoading(std::string(variant(game()).nextPatientScene));
}

// Moves on without unlocking anybody, and only from within a level.
void MenuManager::GoToNextPatient() {
    globals(world(), game()).playLoadingDepart = true;
    if (inLevel()) LoadSceneWithLoading(std::string(variant(game()).nextPatientScene));
}

void MenuManager::ExitApp() {
    std::string_view line = traits().exitLogLine;
    if (!line.empty()) log::info(line);
    if (variant(game()).leave == LeaveAction::Quit)
        quitApplication();
    else
        leaveToHub();
}

// Without a platform the world itself is asked to stop.
void MenuManager::quitApplication() {
    if (Platform* p = Platform::of(world()))
        p->quit();
    else
        world().requestQuit();
}

void MenuManager::leaveToHub() {
    std::string hub(variant(hubGame()).scenes.splash);
    // Check first: with the holder and sound manager gone there would be no way back into this game.
    if (!scenes.inBuildList(hub)) {
        // load is still called for a scene outside the build list, but the return comes before
        // anything is destroyed.
        scenes.load(hub);
        return;
    }
    if (SoundManager* sounds = SoundManager::instance(world(), game())) world().destroy(&sounds->node());
    // Both nodes are this game's own and would survive the scene change, so they are removed
    // before the hub's splash loads.
    if (Node* holder = globals(world(), game()).globalVariables.get()) world().destroy(holder);
    scenes.load(hub);
}

void MenuManager::ExitPopUpShow() {
    Node* popup = exitPopUp.get();
    if (!popup) {
        log::warn("No exit popup in '", world().activeSceneName(), "'");
        return;
    }
    if (traits().exitShowActivatesFirst) popup->setActive(true);
    ShowPopUpMenu(popup);
}

void MenuManager::ExitPopUpHide() {
    Node* popup = exitPopUp.get();
    if (!popup) return;
    ClosePopUpMenu(popup);
    // Deactivating comes after the close call and does not wait for the closing transition.
    if (traits().exitHideDeactivatesAtOnce) popup->setActive(false);
}

}  // namespace tw::game
