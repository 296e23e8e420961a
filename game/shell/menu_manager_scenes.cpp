// Scene changes, the loading curtain, the message popup and the buttons' actions of the menu manager.
#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/meta/store_link.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "game/variants/store_keys.h"
#include "game/variants/variant_table.h"
#include "platform/platform.h"

namespace tw::game {

// ---- Scenes -----------------------------------------------------------------------------------------------------

bool MenuManagerBase::inScene(std::string_view sceneName) const {
    // The empty check comes first, so an unset scene name does not match even when the active
    // scene has no name.
    return !sceneName.empty() && world().activeSceneName() == sceneName;
}

bool MenuManagerBase::inLevel() const { return inScene(variant(game()).scenes.level); }

// The common gate for loads in this class: true means the world accepted the scene, false means
// the reason was logged and the current scene stays.
bool MenuManagerBase::tryLoad(const std::string& name) {
    SceneSource* scenes = world().sceneSource();
    std::string problem;
    if (name.empty())
        problem = "Level name to set";
    else if (!scenes)
        problem = "no scenes to load from";
    else if (scenes->buildIndex(name) < 0)
        problem = "Scene '" + name + "' is not in the build list";
    // The world is asked just when the checks found no problem. Reaching the next line with
    // problem still empty therefore means that the world itself refused.
    if (problem.empty() && world().loadScene(name)) return true;
    log::error("Can't load scene: ", problem.empty() ? "Scene '" + name + "' was refused" : problem);
    return false;
}

void MenuManagerBase::LoadScene(const std::string& levelName) {
    if (levelName.empty()) {
        log::error("Can't load scene: Level name to set");
        return;
    }
    const SceneNames& s = variant(game()).scenes;
    // Set before the load and not restored if tryLoad fails.
    if (levelName == s.mainMenu && inScene(s.characterSelect)) globals(world(), game()).playLoadingDepart = false;
    tryLoad(levelName);
}

void MenuManagerBase::LoadSceneAsync(const std::string& levelName) {
    if (levelName.empty()) {
        log::error("Can't load scene: Level name to set");
        return;
    }
    // Takes the same path as LoadScene but leaves playLoadingDepart untouched.
    tryLoad(levelName);
}

void MenuManagerBase::OpenLevelScene(const std::string& levelName) { tryLoad(levelName); }

// Null if the holder, its first child or the animator is missing; callers test for it and then
// skip the animation.
Animator* MenuManagerBase::curtainAnimator() const {
    Node* holder = loadingHolder.get();
    Node* curtain = holder ? holder->child(0) : nullptr;
    return curtain ? curtain->get<Animator>() : nullptr;
}

void MenuManagerBase::setCurtainBlocksInput(bool block) {
    Node* holder = loadingHolder.get();
    // A scene without a curtain is normal here, so PlayButtonPressed can call this without
    // checking first.
    if (!holder) return;
    if (auto* group = holder->get<CanvasGroup>())
        group->blocksRaycasts = block;
    else
        log::warn("Loading curtain '", holder->path(), "' has no canvas group to block input with");
}

bool MenuManagerBase::curtainBlocksInput() const {
    Node* holder = loadingHolder.get();
    auto* group = holder ? holder->get<CanvasGroup>() : nullptr;
    return group && group->blocksRaycasts;
}

// The coroutine's name doubles as the "running" flag and must match the one given to
// startCoroutine in LoadSceneWithLoading; otherwise a second curtain could start over the first.
bool MenuManagerBase::curtainRunning() const { return isCoroutineRunning("Curtain"); }

void MenuManagerBase::LoadSceneWithLoading(const std::string& sceneName) {
    if (!loadingHolder) {
        log::warn("No loading curtain in '", world().activeSceneName(), "'; '", sceneName, "' is not loaded");
        return;
    }
    // A second press during the closing animation ends here, and the first target scene stands.
    if (curtainRunning()) {
        log::warn("The loading curtain is already on its way; '", sceneName, "' is not loaded");
        return;
    }
    // A scene that cannot load would leave the player behind a closed curtain: refuse it before it closes.
    SceneSource* scenes = world().sceneSource();
    // These are the conditions tryLoad rejects, so the call below loads nothing and serves to log
    // the reason.
    if (sceneName.empty() || !scenes || scenes->buildIndex(sceneName) < 0) {
        tryLoad(sceneName);
        return;
    }
    // The arrival works on the same curtain and can release input, which would undo the block that
    // curtainSequence sets.
    stopCoroutine("Arrival");
    startCoroutine(curtainSequence(sceneName), "Curtain");
}

// The name is taken by value because the coroutine outlives its caller: HomeButtonPressed passes a
// temporary string that is gone long before the wait ends.
Task MenuManagerBase::curtainSequence(std::string sceneName) {
    setCurtainBlocksInput(true);
    if (Animator* a = curtainAnimator()) a->play(kLoadingArriving);
    // Waits the full time even without an animator, so the load is delayed equally in both cases.
    co_await wait(kCurtainSeconds);
    // On success input stays blocked, so nothing can be pressed while the old scene is going away.
    // The lines below run just after a refusal: they open the curtain and give the player control
    // again.
    if (tryLoad(sceneName)) co_return;
    if (Animator* a = curtainAnimator()) a->play(kLoadingDeparting);
    setCurtainBlocksInput(false);
}

// ---- Messages ---------------------------------------------------------------------------------------------------

void MenuManagerBase::ShowMessage(const std::string& message) { log::info(message); }

void MenuManagerBase::setMessageText(const char* path, const std::string& text) {
    Node* n = node().findOrLog(path);
    if (!n) return;
    if (auto* label = n->get<Text>())
        label->setText(text);
    else
        log::error("Message popup: '", n->path(), "' has no text label");
}

// The body and title are filled before the popup is shown; the dialog variants use this same
// popup.
void MenuManagerBase::ShowPopUpMessage(const std::string& title, const std::string& text) {
    setMessageText(kMessageHeader, title);
    setMessageText(kMessageText, text);
    ShowPopUpMenu(node().findOrLog(kMessagePopup));
}

void MenuManagerBase::ShowPopUpDialog(const std::string& title, const std::string& text) {
    ShowPopUpMessage(title, text);
}

void MenuManagerBase::ShowPopUpMessageTitleText(const std::string& title) { setMessageText(kMessageHeader, title); }

void MenuManagerBase::ShowPopUpDialogTitleText(const std::string& title) { setMessageText(kMessageHeader, title); }

void MenuManagerBase::ShowPopUpMessageCustomMessageText(const std::string& text) {
    setMessageText(kMessageText, text);
    ShowPopUpMenu(node().findOrLog(kMessagePopup));
}

void MenuManagerBase::ShowPopUpDialogCustomMessageText(const std::string& text) {
    ShowPopUpMessageCustomMessageText(text);
}

// ---- Buttons ----------------------------------------------------------------------------------------------------

void MenuManagerBase::ToggleSound() { SoundManagerBase::toggleSound(world(), game(), soundButton.get()); }

void MenuManagerBase::PlayButtonClickSound() { SoundManagerBase::playSound(world(), game(), "ButtonClick"); }

void MenuManagerBase::RateButtonClicked() {
    const GameVariant& v = variant(game());
    // Log-only games stop here, before the application id is looked at.
    if (v.rateLink == RateLink::LogOnly) {
        log::info(v.rateLogLine);
        return;
    }
    const std::string& id = globals(world(), game()).applicationID;
    // The id is appended to the store link, so it is checked before a page is opened.
    if (!isValidPackageName(id)) {
        log::error("Rate: application id '", id, "' is not a package name; no store page opened");
        return;
    }
    if (Platform* platform = Platform::of(world()))
        platform->openUrl(std::string(kStoreLink) + id);
    else
        log::error("Rate: no platform to open the store page with");
}

void MenuManagerBase::HomeButtonPressed() {
    // Set even when no load follows: outside the treatment scene, a game without homeFromAnyScene
    // changes just this flag.
    globals(world(), game()).playLoadingDepart = true;
    const GameVariant& v = variant(game());
    if (traits().homeFromAnyScene || inLevel()) LoadSceneWithLoading(std::string(v.scenes.mainMenu));
}

void MenuManagerBase::PlayButtonPressed() {
    globals(world(), game()).playLoadingDepart = false;
    // Goes without the closing curtain, so input is blocked by hand before the load to keep
    // further presses out.
    setCurtainBlocksInput(true);
    // An unknown scene keeps the player here; the curtain must not stay in the way.
    if (!tryLoad(std::string(variant(game()).scenes.characterSelect))) setCurtainBlocksInput(false);
}

// Opens the patient after the one just finished, if that was the newest one unlocked. With
// selected and last unlocked both 2, patient 3 opens; with selected 1 and last unlocked 2, nothing
// changes.
bool MenuManagerBase::unlockFinishedPatient() {
    const GameVariant& v = variant(game());
    if (!v.usesCharacterLocks) return false;
    GlobalState& g = globals(world(), game());
    if (g.selectedCharacterIndex != g.lastUnlockedCharacterIndex) return false;  // an older patient: nothing opens
    int next = g.selectedCharacterIndex + 1;
    // A list written by a game with more patients may be longer than this game's own: open only patients it has.
    int ownPatients = int(std::count(v.characterLocksDefault.begin(), v.characterLocksDefault.end(), ',')) + 1;
    // Commas plus one give the patient count: two commas mean three patients, indexes 0 to 2, so
    // finishing patient 2 gives next = 3 and is refused. A selected index of -1 gives 0 and is
    // refused too.
    if (next < 1 || next >= int(g.characterLocks.size()) || next >= ownPatients) return false;
    // The lock is written before the counter moves, so a failed write leaves
    // lastUnlockedCharacterIndex as it was and the unlock can be tried again.
    if (!writePatientUnlock(world(), game(), next)) return false;
    g.lastUnlockedCharacterIndex += 1;
    storePatientList(world(), game());
    if (KeyValueStore* store = world().store(); store && !store->save())
        log::error("Store: '", keys::kCharacterLocks, "' not saved");
    // Set whether or not the save succeeded: the unlock holds for this session either way.
    g.playCharacterUnlockAnimation = true;
    return true;
}

void MenuManagerBase::NextPatientPressed() {
    // The result is ignored, since the player moves on even when no patient was opened. It must
    // run before the load, while the selected index still names the finished patient.
    unlockFinishedPatient();
    globals(world(), game()).playLoadingDepart = true;
    LoadSceneWithLoading(std::string(variant(game()).nextPatientScene));
}

void MenuManagerBase::GoToNextPatient() {
    globals(world(), game()).playLoadingDepart = true;
    // Unlike NextPatientPressed, this unlocks nothing and loads just from the treatment scene.
    if (inLevel()) LoadSceneWithLoading(std::string(variant(game()).nextPatientScene));
}

void MenuManagerBase::ExitApp() {
    std::string_view line = traits().exitLogLine;
    if (!line.empty()) log::info(line);
    // Any leave action other than Quit goes to the hub.
    if (variant(game()).leave == LeaveAction::Quit)
        quitApplication();
    else
        leaveToHub();
}

void MenuManagerBase::quitApplication() {
    // The world's own quit request is the fallback when there is no platform.
    if (Platform* p = Platform::of(world()))
        p->quit();
    else
        world().requestQuit();
}

void MenuManagerBase::leaveToHub() {
    std::string hub(variant(GameId::Dentist).scenes.splash);
    // Check first: with the holder and sound manager gone there would be no way back into this game.
    SceneSource* scenes = world().sceneSource();
    if (!scenes || scenes->buildIndex(hub) < 0) {
        // Called for its log message; the hub is known to be unavailable, so nothing has been
        // destroyed and the game goes on.
        tryLoad(hub);
        return;
    }
    // Both objects are this game's own, looked up by its id, and are removed before the hub loads.
    if (SoundManagerBase* sounds = SoundManagerBase::instance(world(), game())) world().destroy(&sounds->node());
    if (Node* holder = globals(world(), game()).globalVariables.get()) world().destroy(holder);
    tryLoad(hub);
}

void MenuManagerBase::ExitPopUpShow() {
    Node* popup = exitPopUp.get();
    if (!popup) {
        log::warn("No exit popup in '", world().activeSceneName(), "'");
        return;
    }
    // Must come before ShowPopUpMenu, so that the popup is already active when it is opened.
    if (traits().exitShowActivatesFirst) popup->setActive(true);
    ShowPopUpMenu(popup);
}

void MenuManagerBase::ExitPopUpHide() {
    Node* popup = exitPopUp.get();
    if (!popup) return;
    // Closing comes first, so the popup lock handles the popup before the node is switched off;
    // without the trait, hiding it is left to the close.
    ClosePopUpMenu(popup);
    if (traits().exitHideDeactivatesAtOnce) popup->setActive(false);
}

}  // namespace tw::game
