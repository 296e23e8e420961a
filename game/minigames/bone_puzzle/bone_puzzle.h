#pragma once
// The bone puzzle: loose fragments of a broken bone (the dentist's: of a tooth) that the child drags onto
// their places. A fragment touching the slot of its own index glides into it and stays; one let go elsewhere
// glides back to where it started. When enough fragments are placed the game is won and hands its target
// back to the x-ray tool that opened the panel.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/level/tool_behaviour.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class BoxCollider;
class Button;
class Image;
}  // namespace tw

namespace tw::game {

class BonePuzzleManager;
class HoldItemOverItem;
class ItemDragScript;

// How the five games' bone puzzles differ.
struct BonePuzzleTraits {
    bool progressBar;      // hand, foot: a bar fills with every fragment; no hint pictures, no close hint
    bool closeButtonLock;  // ear, dentist: the close button waits while the win is handed back
    bool winParticle;      // ear: winParticle is shown
    bool toothFixed;       // dentist: brokenToothAnimator plays "ToothFixed"
    bool releaseUnscales;  // ear, dentist: a release drops the grown look, the glide back is at scale 1
    bool startUnscales;    // ear: the fragments' originalScale is (1, 1, 1)
    // The hand-back once every target of the x-ray tool is done.
    bool countsTool;   // T2
    bool checkIcon;    // T3
    bool doneMark;     // T4
    bool phaseCheck;   // T5
    bool sendsToolHome;  // T7 (b), after a further pause
};
const BonePuzzleTraits& bonePuzzleTraits(GameId game);

// The game's running puzzle and its placed-fragment count: world.state<BonePuzzleStatics>(contextName(game)).
struct BonePuzzleStatics {
    Ref<BonePuzzleManager> bonePuzzleManager;
    int points = 0;
};

class BonePuzzleManager : public Behaviour {
    TW_COMPONENT(BonePuzzleManager)
public:
    static constexpr double kStartWait = 0.02;
    static constexpr double kFinishWait = 0.2;
    static constexpr double kHomeWait = 1.0;  // ear, dentist: before the x-ray tool is sent home
    static constexpr double kFillStepSeconds = 0.02;

    std::vector<NodeRef> boneParts;
    Ref<Image> progressBar;  // hand, foot
    float progressBarFillSpeed = 0.02f;
    float onePointFillAmount = 0;
    float bonePartsReturningSpeed = 40;  // reference px per return step
    float bonePartsDraggingSpeed = 12;
    int maxPoints = 1;
    Ref<HoldItemOverItem> rendgenItem;
    bool gameStarted = false;
    NodeRef closeButtonFinishedAnimationHolder;
    Ref<Button> closeButton;             // ear, dentist
    Ref<Animator> brokenToothAnimator;   // dentist
    NodeRef winParticle;                 // ear

    static void describe(TypeBuilder<BonePuzzleManager>& t);
    GameId game() const { return gameOf(*this); }
    const BonePuzzleTraits& traits() const { return bonePuzzleTraits(game()); }
    static BonePuzzleManager* running(World& world, GameId game);
    int points() const;

    void StartGame();
    void UpdateProgressBar();
    void GameCompleted();
    void CloseBonesGame();  // hand: closes the panel through the menu manager on "Canvas"
    bool completing() const { return stage_ != Stage::Idle && stage_ != Stage::Done; }
    bool won() const { return stage_ != Stage::Idle; }

    void onEnable() override;
    void onDisable() override;

private:
    enum class Stage { Idle, Waiting, Announced, Marked, Done };
    Task startSequence();
    Task countPoint();
    Task completion();
    void announce();    // the game finished: the bar goes, the panel's own count and celebration
    void markTarget();  // T1 and the steps for a last target
    void finish();      // the tools are given back; the close button works again
    int& pointsRef();

    Stage stage_ = Stage::Idle;
    int index_ = -1;
    bool allDone_ = false;
};

// On every fragment (part) and every slot (not part); fragments and slots pair by boneIndex.
class BonePartScript : public ToolBehaviour {
    TW_COMPONENT(BonePartScript)
public:
    static constexpr float kSnapDistance = 2.0f;   // reference px: this near its start a fragment stays put
    static constexpr double kReturnStepSeconds = 0.01;
    static constexpr double kPlaceStepSeconds = 0.02;
    static constexpr float kPlaceRate = 15;        // share of the remaining way per second of frame time
    static constexpr float kPlacedDistance = 0.02f;

    int boneIndex = 0;
    bool boneMatched = false;
    Vec3 startPosition{};
    bool holdingThisPart = false;
    NodeRef smallImageObject;
    bool part = true;

    static void describe(TypeBuilder<BonePartScript>& t);
    GameId game() const { return gameOf(*this); }
    Kind toolKind() const override { return Kind::BonePart; }

    void ReturnToStartPosition();
    // The start sequence puts a fragment back where it began, loose and free to drag.
    void resetPart(float draggingSpeed, bool unscale);
    bool returning() const { return returning_; }
    bool placing() const { return placing_; }

    void start() override;
    bool onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onApplicationPause(bool paused) override;
    void onTriggerEnter(BoxCollider& other) override;
    bool wantsFrames() const override { return returning_ || placing_; }

private:
    BoxCollider* collider() const;
    ItemDragScript* drag() const;
    void letGo();
    Task returnGlide();
    Task placeGlide(Vec3 target);

    bool started_ = false;
    bool returning_ = false;
    bool placing_ = false;
};

}  // namespace tw::game
