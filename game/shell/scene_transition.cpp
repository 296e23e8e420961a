/*
 * Loads scenes either at once or behind an animated curtain that blocks input while it moves.
 * loadBehindCurtain() checks the name and runs curtainSequence(), which ends in load(); arrive()
 * runs the opening half in the scene that follows. The curtain node, the traits and the coroutines
 * named "Curtain" and "Arrival" belong to the menu manager, and curtainRunning() is answered from
 * the coroutine's name.
 */
#include "game/shell/scene_transition.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"

namespace tw::game {

bool SceneTransition::inBuildList(const std::string& name) const {
    SceneSource* scenes = host_.world().sceneSource();
    return !name.empty() && scenes && scenes->buildIndex(name) >= 0;
}

bool SceneTransition::load(const std::string& name, bool withoutBlocking) {
    World& world = host_.world();
    SceneSource* scenes = world.sceneSource();
    std::string problem;
    if (name.empty())
        problem = "Level name to set";
    else if (!scenes)
        problem = "no scenes to load from";
    else if (scenes->buildIndex(name) < 0)
        problem = "Scene '" + name + "' is not in the build list";
    // An empty problem means the name passed the checks; if it is still empty at the log line, the
    // world itself refused the load.
    if (problem.empty() && (withoutBlocking ? world.loadSceneAsync(name) : world.loadScene(name))) return true;
    log::error("Can't load scene: ", problem.empty() ? "Scene '" + name + "' was refused" : problem);
    return false;
}

Animator* SceneTransition::curtainAnimator() const {
    Node* holder = host_.loadingHolder.get();
    Node* curtain = holder ? holder->child(0) : nullptr;
    return curtain ? curtain->get<Animator>() : nullptr;
}

void SceneTransition::setCurtainBlocksInput(bool block) {
    Node* holder = host_.loadingHolder.get();
    if (!holder) return;
    if (auto* group = holder->get<CanvasGroup>())
        group->blocksRaycasts = block;
    else
        log::warn("Loading curtain '", holder->path(), "' has no canvas group to block input with");
}

bool SceneTransition::curtainBlocksInput() const {
    Node* holder = host_.loadingHolder.get();
    auto* group = holder ? holder->get<CanvasGroup>() : nullptr;
    return group && group->blocksRaycasts;
}

bool SceneTransition::curtainRunning() const { return host_.isCoroutineRunning("Curtain"); }

void SceneTransition::loadBehindCurtain(const std::string& sceneName) {
    if (!host_.loadingHolder) {
        log::warn("No loading curtain in '", host_.world().activeSceneName(), "'; '", sceneName, "' is not loaded");
        return;
    }
    if (curtainRunning()) {
        log::warn("The loading curtain is already on its way; '", sceneName, "' is not loaded");
        return;
    }
    // A scene that cannot load would leave the player behind a closed curtain: refuse it before it closes.
    if (!inBuildList(sceneName)) {
        // load() fails on the same check and is called only to log the reason.
        load(sceneName);
        return;
    }
    // An arrival still waiting would switch input blocking off in the middle of the closing
    // curtain.
    host_.stopCoroutine("Arrival");
    host_.startCoroutine(curtainSequence(sceneName), "Curtain");
}

// The name is taken by value, since the caller's string may be gone when the coroutine resumes
// after the wait.
Task SceneTransition::curtainSequence(std::string sceneName) {
    setCurtainBlocksInput(true);
    if (Animator* a = curtainAnimator()) a->play(kLoadingArriving);
    co_await wait(kCurtainSeconds);
    if (load(sceneName)) co_return;
    // The load was refused, so the current scene stays: the curtain opens again and input is let
    // through.
    if (Animator* a = curtainAnimator()) a->play(kLoadingDeparting);
    setCurtainBlocksInput(false);
}

void SceneTransition::arrive() { host_.startCoroutine(arrivalSequence(), "Arrival"); }

Task SceneTransition::arrivalSequence() {
    World& world = host_.world();
    if (!host_.loadingHolder || !globals(world, host_.game()).playLoadingDepart) co_return;
    setCurtainBlocksInput(true);
    if (Animator* a = curtainAnimator()) a->play(kLoadingDeparting);
    co_await wait(kArrivalSeconds);
    // Patient selection keeps the curtain up until its unlock animation is over.
    if (host_.traits().arrivalAlwaysReleases || !globals(world, host_.game()).playCharacterUnlockAnimation)
        setCurtainBlocksInput(false);
}

}  // namespace tw::game
