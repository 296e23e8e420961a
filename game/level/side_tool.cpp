/*
 * Runs a side tool's trip to its one target. Contact starts the work coroutine, which locks the
 * tools, hides the row and buttons, flies over, plays the animations and sound, waits, and then
 * sends the tool home and undoes the lock. The working flag is up from the coroutine's first line
 * until just before the release, and turns away further contacts meanwhile. Locking and releasing
 * walk the same three groups: the row, this tool's siblings and the level manager's outer items.
 */
#include "game/level/side_tool.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/level/level_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"

namespace tw::game {

void SideTool::describe(TypeBuilder<SideTool>& t) {
    using S = SideTool;
    t.field("buttonsHolder", &S::buttonsHolder)
        .field("anim", &S::anim)
        .field("activeAnimationLength", &S::activeAnimationLength)
        .field("itemsHolder", &S::itemsHolder)
        .field("target", &S::target)
        .field("doingWork", &S::working)
        .field("indicator", &S::indicator)
        .field("soundName", &S::soundName)
        .field("playTargetAnimation", &S::playTargetAnimation);
    t.op("DisableMovementForAllItemsAfterTime", &S::DisableMovementForAllItemsAfterTime)
        .op("EnableMovementForAllItems", &S::EnableMovementForAllItems);
    t.uses([](const S& s, std::vector<NameRef>& out) {
        // work builds the same state names from the node's name: "WaterRemovalTool" needs
        // "WaterRemovalToolActive" and "WaterRemovalToolIdle". Renaming the node means renaming
        // its animator states.
        const std::string name = s.node().name();
        usesStates(out, s.anim.get(), {name + "Active", name + "Idle"});
        if (!s.soundName.empty()) usesSounds(out, {s.soundName});
    });
}

void SideTool::awake() {
    working = false;
    if (Node* i = indicator.get()) i->setActive(false);
    if (auto* drag = node().get<ItemDragScript>()) drag->ItemDragAwake();
}

bool SideTool::onPointerDown(const PointerEvent&) {
    if (Node* i = indicator.get(); i && !working) i->setActive(true);
    return false;  // the drag behaviour takes the press
}

void SideTool::onPointerUp(const PointerEvent&) {
    if (Node* i = indicator.get()) i->setActive(false);
}

void SideTool::onTriggerEnter(BoxCollider& other) {
    // Only the one target, and one stay at a time: a second contact while working changes nothing.
    if (working || !target || &other.node() != target.get()) return;
    GoToPositionAndAnimate(target->position(), activeAnimationLength);
}

void SideTool::GoToPositionAndAnimate(Vec3, float) {
    if (working) return;
    // The coroutine gets its own copy of the handle, so a takeTarget during the trip does not
    // redirect it.
    startCoroutine(work(target), "Work");
}

// Null nodes and nodes without a drag script are passed over, so callers can walk whole groups
// unfiltered.
void SideTool::setDragOn(Node* n, bool on, bool sendHome) {
    if (auto* drag = n ? n->get<ItemDragScript>() : nullptr) {
        drag->setEnabled(on);
        if (sendHome) drag->returningToStartPosition = true;
    }
}

Task SideTool::lockAfter(double seconds) {
    co_await wait(seconds);
    if (Node* row = itemsHolder.get())
        for (size_t i = 0; i < row->childCount(); ++i) setDragOn(row->child(i), false, false);
    // The siblings include this tool itself; work moves it by setting its position, so the flight
    // does not need its drag enabled.
    if (Node* sides = node().parent())
        for (size_t i = 0; i < sides->childCount(); ++i) setDragOn(sides->child(i), false, false);
    if (LevelManager* lm = levelStatics(world(), game()).levelManager.get())
        for (const NodeRef& outer : lm->outerItems) setDragOn(outer.get(), false, false);
}

void SideTool::DisableMovementForAllItemsAfterTime(float time) { startCoroutine(lockAfter(double(time)), "Lock"); }

void SideTool::EnableMovementForAllItems() {
    if (Node* row = itemsHolder.get())
        for (size_t i = 0; i < row->childCount(); ++i) setDragOn(row->child(i), true, true);
    // Side tools are not sent home here: work has already started this tool's own return, and its
    // siblings stay where they are.
    if (Node* sides = node().parent())
        for (size_t i = 0; i < sides->childCount(); ++i) setDragOn(sides->child(i), true, false);
    if (LevelManager* lm = levelStatics(world(), game()).levelManager.get())
        for (const NodeRef& outer : lm->outerItems) setDragOn(outer.get(), true, true);
}

Task SideTool::work(NodeRef goalNode) {
    working = true;
    if (Node* i = indicator.get()) i->setActive(false);
    if (Node* b = buttonsHolder.get()) b->setActive(false);
    DisableMovementForAllItemsAfterTime(0);
    co_await endOfFrame();

    if (Node* row = itemsHolder.get()) row->setActive(false);
    auto* drag = node().get<ItemDragScript>();
    // For the trip the drag script counts as held and has its return switched off; both flags are
    // reversed after the work.
    if (drag) {
        drag->returnToStartPosition = false;
        drag->isHoldingItem = true;
    }
    // Nothing in this class turns the target's collider on again, so it stays off after the water
    // remover's visit.
    if (node().name() == kWaterRemover)
        if (auto* box = goalNode ? goalNode->get<BoxCollider>() : nullptr) box->setEnabled(false);

    // The target's place in the side tool's own parent's space.
    Node* parent = node().parent();
    // If the target is gone, the goal stays the tool's own position: the loop ends at once and the
    // tool works on the spot.
    Vec3 goal = node().localPosition();
    if (Node* t = goalNode.get()) {
        Vec2 at = parent ? parent->inverseTransformPoint({t->position().x, t->position().y})
                         : Vec2{t->position().x, t->position().y};
        goal = {at.x, at.y, 0};
    }
    // One step is 1600 * 0.02 = 32 units. From 100 units away in the plane the distance goes 68,
    // 36, 4; 4 is within kArriveDistance, so the loop stops after three steps.
    const float step = kFlightSpeed * float(kFlightStep);
    for (;;) {
        Vec3 p = node().localPosition();
        Vec3 d{goal.x - p.x, goal.y - p.y, goal.z - p.z};
        float planar = std::sqrt(d.x * d.x + d.y * d.y);
        // Arrival is judged on x and y alone, so a difference in depth cannot keep the tool
        // flying.
        if (planar <= kArriveDistance) break;
        float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        float k = len > step ? step / len : 1.0f;
        node().setLocalPosition({p.x + d.x * k, p.y + d.y * k, p.z + d.z * k});
        co_await wait(kFlightStep);
    }
    // Closes the last stretch of up to 10 units and any remaining z difference.
    node().setLocalPosition(goal);
    if (LevelManager* lm = levelStatics(world(), game()).levelManager.get()) lm->DeactivateInnerItemsMovement();
    const std::string name = node().name();
    if (Animator* a = anim.get()) a->play(name + "Active");
    // The target's animator is expected on its first child, but the state is named after the
    // target itself.
    if (playTargetAnimation)
        if (Node* t = goalNode.get(); t && t->child(0))
            if (auto* ta = t->child(0)->get<Animator>()) ta->play(t->name() + "Active");
    if (!soundName.empty()) SoundManager::playSound(world(), game(), soundName);
    co_await wait(double(activeAnimationLength));

    if (Animator* a = anim.get()) a->play(name + "Idle");
    if (drag) {
        drag->isHoldingItem = false;
        drag->returnToStartPosition = true;
        // Starts the glide home, after the hold is released and returning is allowed again.
        drag->returningToStartPosition = true;
    }
    if (Node* b = buttonsHolder.get()) b->setActive(true);
    if (Node* row = itemsHolder.get()) row->setActive(true);
    co_await endOfFrame();
    working = false;
    EnableMovementForAllItems();
}

TW_REGISTER_GAME_CLASS_IN(SideTool, "SideTool", GameId::Dentist, GameId::Ear)

}  // namespace tw::game
