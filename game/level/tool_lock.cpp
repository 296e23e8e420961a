/*
 * Switches the drag behaviours of a tool's row and of the level's outer tools off or on through
 * one shared walk. No count of locks is kept here, so lock and unlock calls do not nest.
 */
#include "game/level/tool_lock.h"

#include "engine/core/node.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/video_item.h"

namespace tw::game {
namespace {

// `unlocking`: a tool of the row still waiting for its video stays locked; its unlock enables it.
template <class F>
void forEachLockedDrag(Node& tool, LevelManager* level, F f, bool unlocking = false) {
    // A tool without a parent has no row; the outer tools are still reached.
    if (Node* row = tool.parent())
        for (size_t i = 0; i < row->childCount(); ++i)
            if (auto* drag = row->child(i)->get<ItemDragScript>(); drag && !(unlocking && row->child(i)->get<VideoItem>()))
                f(*drag);
    if (!level) return;
    // Outer entries may be empty or lack a drag behaviour; the video exception is not applied to
    // them.
    for (const NodeRef& outer : level->outerItems)
        if (auto* drag = outer ? outer->get<ItemDragScript>() : nullptr) f(*drag);
}

}  // namespace

void lockTools(Node& tool, LevelManager* level) {
    forEachLockedDrag(tool, level, [](ItemDragScript& d) { d.setEnabled(false); });
}

void unlockTools(Node& tool, LevelManager* level) {
    forEachLockedDrag(
        tool, level,
        [](ItemDragScript& d) {
            d.setEnabled(true);
            d.returningToStartPosition = true;
        },
        true);
}

}  // namespace tw::game
