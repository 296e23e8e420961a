/*
 * Hands a tool over from the child to an automatic flight: `takeForFlight` sets the hints and the
 * drag flags, `flyNodeTo` then moves the node in timed steps.
 */
#include "game/level/tool_flight.h"

#include "engine/core/node.h"
#include "game/level/hold_options.h"
#include "game/level/item_drag_script.h"

namespace tw::game {

void takeForFlight(const HoldHints& hints, ItemDragScript* drag, bool hintPanel) {
    if (hints.buttonsHolder) hints.buttonsHolder->setActive(false);
    if (hintPanel && hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(true);
    if (drag) {
        drag->returnToStartPosition = false;
        drag->isHoldingItem = true;
    }
}

Task flyNodeTo(Node& tool, Vec3 goal, float step, double stepSeconds, float landing) {
    auto apart = [&] {
        Vec3 at = tool.position();
        return Vec2{goal.x - at.x, goal.y - at.y}.length();
    };
    // Depth is left out of the distance. A tool already close enough skips the loop and lands
    // without a wait.
    while (apart() > landing) {
        tool.setPosition(Vec3::moveTowards(tool.position(), goal, step));
        co_await wait(stepSeconds);
    }
    // Closes the gap that `landing` allowed and takes over the goal's depth.
    tool.setPosition(goal);
}

}  // namespace tw::game
