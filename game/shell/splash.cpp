/*
 * Holds the first scene for a fixed delay in a coroutine, then requests the next scene by build
 * position.
 */
#include "game/shell/splash.h"

#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"

namespace tw::game {

void Splash::describe(TypeBuilder<Splash>& t) { t.op("GotoScene", &Splash::GotoScene); }

void Splash::start() {
    // Preparing ahead takes a scene name, so the position is translated first; without a scene
    // source this step is skipped.
    if (SceneSource* scenes = world().sceneSource()) world().prepareSceneAhead(scenes->sceneName(kNextBuildIndex));
    startCoroutine(
        [](Splash* self) -> Task {
            co_await wait(kDelaySeconds);
            self->GotoScene();
        }(this),
        "GotoScene");
}

void Splash::GotoScene() { world().loadSceneAsync(kNextBuildIndex); }

}  // namespace tw::game

TW_REGISTER_AS(tw::game::Splash, "Splash")
