#include "game/level/tool_lock.h"

#include "engine/core/node.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"

namespace tw::game {
namespace {

template <class F>
void forEachLockedDrag(Node& tool, LevelManager* level, F f) {
    if (Node* row = tool.parent())
        for (size_t i = 0; i < row->childCount(); ++i)
            if (auto* drag = row->child(i)->get<ItemDragScript>()) f(*drag);
    if (!level) return;
    for (const NodeRef& outer : level->outerItems)
        if (auto* drag = outer ? outer->get<ItemDragScript>() : nullptr) f(*drag);
}

}  // namespace

void lockTools(Node& tool, LevelManager* level) {
    forEachLockedDrag(tool, level, [](ItemDragScript& d) { d.setEnabled(false); });
}

void unlockTools(Node& tool, LevelManager* level) {
    forEachLockedDrag(tool, level, [](ItemDragScript& d) {
        d.setEnabled(true);
        d.returningToStartPosition = true;
    });
}

}  // namespace tw::game
