/*
 * Runs a game's splash from start to menu, steered by that game's variant. The start method
 * settles the scene name and the bar first, because the progress coroutine and the scene
 * preparation both depend on them. The coroutine then advances myProgress, either by fixed time
 * steps or through a list of limits, and loads the scene when it finishes. A missing bar or store
 * is logged and does not stop the sequence.
 */
#include "game/shell/splash_scene.h"
#include "game/shell/name_uses.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/image.h"
#include "game/variants/store_keys.h"
#include "game/variants/variant_table.h"

namespace tw::game {

void SplashScene::describe(TypeBuilder<SplashScene>& t) {
    t.field("appStartedNumber", &SplashScene::appStartedNumber)
        .field("progressBar", &SplashScene::progressBar)
        .field("myProgress", &SplashScene::myProgress)
        .field("sceneToLoad", &SplashScene::sceneToLoad);
    // Applies the same main menu fallback as start, so an empty field still reports the scene that
    // will be opened.
    t.uses([](const SplashScene& s, std::vector<NameRef>& out) {
        usesScenes(out, {s.sceneToLoad.empty() ? variant(s.game()).scenes.mainMenu : std::string_view(s.sceneToLoad)});
    });
}

void SplashScene::start() {
    const GameVariant& v = variant(game());
    if (v.countsAppStarts) countStart();
    if (sceneToLoad.empty()) sceneToLoad = std::string(v.scenes.mainMenu);
    // A bar set in the scene wins over the search. If none is found the reference stays empty and
    // showProgress does nothing.
    if (v.splash.bar != SplashBar::None && !progressBar) {
        Node* bar = findNamed(world(), "ProgressBar", {.activeOnly = true});
        Image* image = bar ? bar->get<Image>() : nullptr;
        if (!image)
            log::warn("Splash of ", contextName(game()), ": no \"ProgressBar\" picture in ", world().activeSceneName());
        progressBar = Ref<Image>(image);
    }
    world().prepareSceneAhead(sceneToLoad);  // its pictures are made while the bar fills
    startCoroutine(progress(), "Progress");
}

void SplashScene::countStart() {
    KeyValueStore* store = world().store();
    if (!store) {
        log::warn("Splash: no store, the start is not counted");
        return;
    }
    // A stored number at the top of the range stays there instead of wrapping round.
    const int stored = store->getInt(keys::kAppStartedNumber);
    appStartedNumber = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
    store->setInt(keys::kAppStartedNumber, appStartedNumber);
}

void SplashScene::showProgress(float value) {
    if (Image* bar = progressBar.get()) bar->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

Task SplashScene::progress() {
    const SplashTiming& timing = variant(game()).splash;
    bool fills = timing.bar == SplashBar::Filled;
    if (timing.kind == SplashKind::Timer) {
        float timer = timing.timerSeconds;
        // With timerSeconds 2 and a fixed step of 0.5, the loop waits four times and adds 0.25
        // each time. A duration of 0 skips the loop, and with it the division.
        while (timer > 0) {
            float fixedStep = world().fixedDeltaTime();
            timer -= fixedStep;
            myProgress += fixedStep / timing.timerSeconds;
            if (fills) showProgress(myProgress);
            ++waits_;
            co_await nextFixedStep();
        }
        // Rounding in the repeated additions can leave the sum just short of 1.
        if (fills) showProgress(1);
    } else {
        // Progress carries over from one limit to the next. With a step of 0.3 and limits 0.5 and
        // 1, it goes 0.3, 0.6, then 0.9, 1.2: four waits, with the bar clamped to 1. The step must
        // be positive or the inner loop would not end.
        for (float limit : timing.limits) {
            while (myProgress < limit) {
                myProgress += timing.step;
                if (fills) showProgress(myProgress);
                ++waits_;
                co_await wait(timing.stepWait);
            }
        }
    }
    if (timing.loadAsync)
        world().loadSceneAsync(sceneToLoad);  // the full bar stays on screen while the menu is prepared
    else
        world().loadScene(sceneToLoad);
}

TW_REGISTER_GAME_CLASS(SplashScene, "SplashScene")

}  // namespace tw::game
