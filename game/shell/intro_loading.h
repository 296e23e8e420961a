#pragma once
// The loading scene of a game: fits the screen to the phone resolution rule and opens the game's splash.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class World;
}

namespace tw::game {

struct ScreenResolution {
    int width = 0, height = 0;
    bool operator==(const ScreenResolution&) const = default;
};

// The full-screen size for a portrait screen `screenWidth` pixels wide whose camera has `aspect` (width over
// height); nullopt keeps the current resolution. Aspects of exactly 0.6, 0.7 and 0.8 match no row.
std::optional<ScreenResolution> resolutionFor(int screenWidth, float aspect);

// Applies the rule to the world's screen: width from the platform (the camera without one), aspect from the
// main camera; a match is handed to Platform::setScreenResolution in full-screen mode.
std::optional<ScreenResolution> applyResolutionRule(World& world);

// The hospital and the ear game share the loading scene "Loading", which can hold only one intro. The game
// that asks for a shared loading scene notes itself here, and the intro opens that game's splash.
struct LoadingRequest {
    std::optional<GameId> game;
};
void requestLoadingFor(World& world, GameId game);

class IntroLoading : public Behaviour {
    TW_COMPONENT(IntroLoading)
public:
    // Seconds after the first frame at which the scene moves on by itself; negative: it waits for its
    // animation or a control to call LoadSpashScreen.
    float autoLoadDelay = -1;
    static void describe(TypeBuilder<IntroLoading>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    void start() override;
    void LoadSpashScreen();
    // The game whose splash LoadSpashScreen opens: a pending request of a shared scene, else this copy's game.
    GameId splashGame() const;
};

}  // namespace tw::game
