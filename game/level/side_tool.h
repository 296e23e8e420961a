#pragma once
// A side tool of the dentist and ear games (the water sucker): it stands beside the tool row, has one target,
// and when dragged onto it flies into place, works there for activeAnimationLength seconds with the other tools
// locked and the button bar and row hidden, then glides home. It is not counted for the phase.
#include <string>

#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/level/item_drag_script.h"
#include "game/level/tool_behaviour.h"
#include "game/variants/game_class.h"

namespace tw {
class Animator;
}

namespace tw::game {

// Where the level manager hands a side tool the target it binds at run time.
class SideTarget {
public:
    virtual ~SideTarget() = default;
    virtual void takeTarget(Node* target) = 0;
};

class SideTool : public ToolBehaviour, public SelfReturningTool, public SideTarget {
    TW_COMPONENT(SideTool)
public:
    static constexpr float kArriveDistance = 10;
    // The flight covers this many units a second; a step every 0.02 s.
    static constexpr float kFlightSpeed = 1600;
    static constexpr double kFlightStep = 0.02;
    static constexpr const char* kWaterRemover = "WaterRemovalTool";

    NodeRef buttonsHolder;
    Ref<Animator> anim;
    float activeAnimationLength = 1;
    NodeRef itemsHolder;
    NodeRef target;
    bool working = false;  // "doingWork": from arrival at the target until the tool is home again
    NodeRef indicator;
    std::string soundName;
    bool playTargetAnimation = false;

    static void describe(TypeBuilder<SideTool>& t);
    GameId game() const { return gameOf(*this); }

    Kind toolKind() const override { return Kind::Side; }
    bool doingWork() const override { return working; }
    void takeTarget(Node* t) override { target = t; }

    void GoToPositionAndAnimate(Vec3 targetPosition, float timeOnPosition);
    void DisableMovementForAllItemsAfterTime(float time);
    void EnableMovementForAllItems();

    void awake() override;
    bool onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onTriggerEnter(BoxCollider& other) override;

private:
    Task work(NodeRef goal);
    Task lockAfter(double seconds);
    void setDragOn(Node* n, bool on, bool sendHome);
};

}  // namespace tw::game
