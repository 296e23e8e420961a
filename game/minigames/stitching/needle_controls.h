#pragma once
// Wound stitching: a panel with a wound of up to three threads and a needle. While pressed, the needle closes
// in on the finger; it stitches a thread when it passes from the thread's first end to its second end. Each
// stitch advances the wound's picture; the last one wins the game, which hands the target back to the needle
// tool that opened the panel.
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
}  // namespace tw

namespace tw::game {

class HoldItemOverItem;
class NeedleControls;

// How the five games' stitching differs.
struct StitchTraits {
    enum class PointerLimit { TopLimit, Box, None };  // Box: the goal is kept within kBoxX × kBoxY
    enum class Tilt { WoundAndNeedle, WoundOnly, None };
    enum class DoneMark { None, WithCount, AfterTreated };  // T4 with the count, or after the target is shown treated
    PointerLimit limit;
    Tilt tilt;
    const char* stitchSound;
    bool closeHint;       // closeButtonFinishedAnimationHolder is used
    bool tutorialStrip;   // the tool's hint strip is shown while the game finishes
    bool checkIcon;       // T3
    DoneMark doneMark;    // T4
    bool offersNextPhase; // T5+ rather than T5
};
const StitchTraits& stitchTraits(GameId game);

// The game's running stitching panel: world.state<NeedleStatics>(contextName(game)).
struct NeedleStatics {
    Ref<NeedleControls> needleControls;
};

class NeedleControls : public Behaviour {
    TW_COMPONENT(NeedleControls)
public:
    static constexpr double kStartWait = 0.2;
    static constexpr double kFinishWait = 0.2;
    static constexpr double kReleaseWait = 0.7;  // only when the tool's last target was won
    static constexpr double kLogWait = 1.5;
    static constexpr float kCatchUpDistance = 2.0f;  // the needle stitches only this near the finger's point
    static constexpr float kDepth = 100;
    static constexpr float kBoxX = 2.2f;
    static constexpr float kBoxY = 2.7f;
    static constexpr int kMinTilt = -30;
    static constexpr int kMaxTilt = -1;
    static constexpr const char* kTopLimitPath = "Canvas/TopLimit";

    // Scene fields and run-time state, in the table's order.
    float needleMovementSpeed = 10;
    bool holdingMouseDown = false;
    std::vector<NodeRef> threads;
    int threadsPatched = 0;
    NodeRef needle;
    Vec3 needleStartPosition{};  // local to the needle's parent
    Ref<Animator> woundAnimationHolder;
    bool gameStarted = false;
    int woundAngle1 = 0;
    int woundAngle2 = 0;
    NodeRef closeButtonFinishedAnimationHolder;
    Ref<HoldItemOverItem> needleItem;
    Vec3 topLimit{};

    static void describe(TypeBuilder<NeedleControls>& t);
    GameId game() const { return gameOf(*this); }
    const StitchTraits& traits() const { return stitchTraits(game()); }
    static NeedleControls* running(World& world, GameId game);

    void StartGame();
    void AddPoint() { ++threadsPatched; }
    bool CheckForLevelFinished() const { return threadsPatched == int(threads.size()); }
    void GameCompleted();
    void MouseDown() { holdingMouseDown = true; }
    void MouseUp() { holdingMouseDown = false; }
    // A thread's second end was reached after its first: stitches it unless it is stitched already.
    void stitch(Node& thread);
    bool completing() const { return stage_ != Stage::Idle && stage_ != Stage::Done; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    bool wantsFrames() const override { return holdingMouseDown; }

private:
    enum class Stage { Idle, Announced, TargetMarked, Released, Done };
    Task startSequence();
    Task completion();
    void announce();      // step 1: sounds, ItemGame, the tool's strip
    void markTarget();    // steps 3 and 4
    void releaseTools();  // step 6
    void moveNeedle();
    BoxCollider* needleCollider() const;

    Stage stage_ = Stage::Idle;
    int index_ = -1;   // the target of the game under way
    bool allDone_ = false;
};

// On the needle: remembers the first end it passed and asks for a stitch at the matching second end.
class NeedleScript : public Behaviour {
    TW_COMPONENT(NeedleScript)
public:
    std::string lastColliderName;

    static void describe(TypeBuilder<NeedleScript>& t);
    GameId game() const { return gameOf(*this); }
    void start() override { lastColliderName.clear(); }
    bool onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onTriggerEnter(BoxCollider& other) override;
};

}  // namespace tw::game
