/*
 * Adapts the screen resolution and moves on from the loading scene to a splash scene. The move is
 * started by a timer set in start or by an outside call to LoadSpashScreen; both end in the same
 * method. A LoadingRequest in the world's state can redirect a shared loading scene to another
 * game's splash, and it is used up by the load.
 */
#include "game/shell/intro_loading.h"
#include "game/shell/name_uses.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/variants/variant_table.h"
#include "platform/platform.h"

namespace tw::game {

std::optional<ScreenResolution> resolutionFor(int w, float a) {
    // Float bounds, as the camera reports its aspect in single precision: an exact 0.6 screen is not below 0.6.
    if (w > 900 && a < 0.6f) return ScreenResolution{720, 1280};
    // A 1200 by 1920 screen has aspect 0.625 and gets 800 by 1280; a 1080 by 1920 one has 0.5625
    // and already matched the row above.
    if (w > 850 && a > 0.6f && a < 0.7f) return ScreenResolution{800, 1280};
    if (w > 1000 && a > 0.7f && a < 0.8f) return ScreenResolution{960, 1280};
    return std::nullopt;
}

std::optional<ScreenResolution> applyResolutionRule(World& world) {
    Platform* platform = Platform::of(world);
    int width = platform ? platform->screenWidth() : world.camera().screenWidth();
    auto size = resolutionFor(width, world.camera().aspect());
    // Without a platform the matching size is still returned, but nothing is applied.
    if (size && platform) platform->setScreenResolution(size->width, size->height, true);
    return size;
}

void requestLoadingFor(World& world, GameId game) { world.state<LoadingRequest>().game = game; }

void IntroLoading::describe(TypeBuilder<IntroLoading>& t) {
    t.field("autoLoadDelay", &IntroLoading::autoLoadDelay).op("LoadSpashScreen", &IntroLoading::LoadSpashScreen);
    // Reports the splash of each game that shares this loading scene, since a request can make
    // this copy open any of them.
    t.uses([](const IntroLoading& l, std::vector<NameRef>& out) {
        for (GameId g : kAllGames)
            if (g == l.game() || variant(g).scenes.loading == variant(l.game()).scenes.loading)
                usesScenes(out, {variant(g).scenes.splash});
    });
}

void IntroLoading::start() {
    if (autoLoadDelay < 0) return;
    world().prepareSceneAhead(std::string(variant(splashGame()).scenes.splash));
    // Self and delay are parameters because a coroutine copies those into its frame; captures
    // would be gone with the temporary lambda at the first wait.
    startCoroutine(
        [](IntroLoading* self, double delay) -> Task {
            co_await wait(delay);
            self->LoadSpashScreen();
        }(this, autoLoadDelay),
        "LoadSpashScreen");
}

GameId IntroLoading::splashGame() const {
    // Only a request for the scene that is on screen counts; one left over from a failed load does not.
    auto& request = world().state<LoadingRequest>();
    if (request.game && variant(*request.game).scenes.loading == world().activeSceneName()) return *request.game;
    return game();
}

void IntroLoading::LoadSpashScreen() {
    applyResolutionRule(world());
    // Read before the reset below, which would otherwise drop the request and fall back to this
    // copy's own game.
    GameId target = splashGame();
    world().state<LoadingRequest>().game.reset();
    world().loadScene(std::string(variant(target).scenes.splash));
}

TW_REGISTER_GAME_CLASS(IntroLoading, "IntroLoading")

}  // namespace tw::game
