#pragma once
// The rate prompt: a popup with five stars. The first star tap (or "no thanks") answers it for good in every
// game ("alreadyRated" = 1, saved at once); four or five stars also open the application's store page. When
// the prompt is offered is the menu manager's decision, from the start counter kept here.
//
// The behaviour sits on the popup's root "PopUpRate" (prefab "Shell/RatePopup") next to the game's Menu, and
// connects the prefab's star and decline buttons itself: a scene adds only the game's types.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw {
class Animator;
class World;
}  // namespace tw

namespace tw::game {

// The class-level state of a game's copy (world.state per game); the menu manager loads and reads it.
struct RateState {
    int alreadyRated = 0;      // 1 once the player rated or declined
    int appStartedNumber = 0;  // start counter the menu manager decides on
};
RateState& rateState(World& world, GameId game);

class Rate : public Behaviour {
    TW_COMPONENT(Rate)
public:
    static constexpr const char* kPopupName = "PopUpRate";
    static constexpr const char* kStarsPath = "AnimationHolder/Body/ContentHolder/StarsHolder";
    static constexpr const char* kDeclineButton = "NoThanksButton";
    static constexpr int kStars = 5;
    static constexpr double kCloseDelaySeconds = 0.5;

    std::string rateURL;       // this application's store page; set on the first frame
    bool rateClicked = false;  // this popup was answered; later taps do nothing

    static void describe(TypeBuilder<Rate>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    void awake() override;
    void start() override;

    // Star `number` (1 to 5) was tapped.
    void RateClicked(int number);
    // Plays "Open" on this node's animator (every game but the hand game offers it as an operation).
    void ShowRateMenu();
    // Closes a popup through the menu manager: `menuPath` from the scene's roots, "" for this popup.
    void HideRateMenu(std::string menuPath);
    void hideRateMenu(Node& menu);
    // The decline button.
    void NoThanks();

    // Star n's picture: "StarBG<n>/Star<n>" below kStarsPath; nullptr when missing.
    Node* star(int n) const;

private:
    Task starSequence(int number);
    void storeRated();
    const std::string& url();
    bool urlTried_ = false;
};

}  // namespace tw::game
