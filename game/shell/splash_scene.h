#pragma once
// A game's splash screen: counts the start (in the games that count), fills its time as the game's
// variant says, then opens the game's main menu.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Image;
}

namespace tw::game {

class SplashScene : public Behaviour {
    TW_COMPONENT(SplashScene)
public:
    int appStartedNumber = 0;
    Ref<Image> progressBar;  // found by the node name "ProgressBar" when the scene leaves it empty
    float myProgress = 0;
    std::string sceneToLoad;  // "" = the game's main menu
    static void describe(TypeBuilder<SplashScene>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    void start() override;
    // Waits the progress sequence has done so far.
    int progressWaits() const { return waits_; }

private:
    void countStart();
    Task progress();
    void showProgress(float value);
    int waits_ = 0;
};

}  // namespace tw::game
