#pragma once
// Tooth filling: the child keeps a finger on the screen and traces six stars in order; the filling paste
// follows the finger. Lifting the finger, or touching a star further on than the next one, starts the trace
// over. The sixth star after the fifth fills the cavity and hands the tooth back to the filling tool.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class BoxCollider;
class Button;
class Image;
}  // namespace tw

namespace tw::game {

class HoldItemOverItem;

// How the two games that fill teeth differ. Hospital, hand and foot have no filling: their rows are the
// dentist's and never read.
struct ToothFillingTraits {
    bool hint;             // tutorialHolder's "ShowHint" after a lift, then again and again until a press
    bool dimsLastStar;     // the win greys the sixth star and hides the hint...
    bool fillingAnimation; // ...or plays "Filling Animation" on the cavity
    bool cariesExplode;    // the win's first step destroys "CariesPS" and plays "CariesExplode"
    bool countsTool;       // a tool with every tooth filled counts itself and checks the phase (else: done mark only)
};
const ToothFillingTraits& toothFillingTraits(GameId game);

class ToothFillingGame : public Behaviour {
    TW_COMPONENT(ToothFillingGame)
public:
    static constexpr int kStars = 6;
    static constexpr double kHintAfterLift = 3;
    static constexpr double kHintRepeat = 7;
    static constexpr double kButtonWait = 1;   // the close button sleeps while the cavity fills
    static constexpr double kFinishWait = 2;
    static constexpr float kDepth = 100;

    std::string lastColliderName;
    std::vector<NodeRef> stars;
    int starsCollected = 0;
    Ref<Animator> fillingAnimationHolder;
    bool gameWon = false;
    NodeRef closeButtonFinishedAnimationHolder;
    bool isHoldingFingerDown = false;
    Ref<Image> holeInToothImageHolder;
    Ref<Button> closeFillingWindowButton;
    Ref<HoldItemOverItem> itemForThisGame;
    NodeRef tutorialHolder;

    static void describe(TypeBuilder<ToothFillingGame>& t);
    GameId game() const { return gameOf(*this); }
    const ToothFillingTraits& traits() const { return toothFillingTraits(game()); }

    void ShowTutorial();
    // The filling began touching a collider: stars are collected, skipped or passed by.
    void touchStar(const std::string& name);
    bool completing() const { return stage_ == Stage::Filling || stage_ == Stage::Marked; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onTriggerEnter(BoxCollider& other) override;
    bool wantsFrames() const override { return isHoldingFingerDown; }

private:
    enum class Stage { Tracing, Filling, Marked, Done };
    void restart(const char* sound);
    void setStarAlpha(int index, float alpha);
    void win();
    Task completion();
    Task hintLater(double seconds);
    void scheduleHint(double seconds);
    void cancelHint();
    void markTooth();    // the cavity filled, the tooth handed back
    void finish();       // the close button back, its hint, the panel counted, the tools released

    Stage stage_ = Stage::Tracing;
    int index_ = -1;
    Vec3 restPosition_{};
    bool pressedHere_ = false;  // the finger now down went down while the panel was open
};

}  // namespace tw::game
