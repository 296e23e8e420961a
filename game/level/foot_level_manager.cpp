/*
 * Adapts the shared hand treatment to the foot by switching the patient's figure on and off and by
 * dealing the shelf's tools to random places in two rows. The base class drives both parts:
 * createLevel calls arrangeTools after the pictures are set and before the manager registers, and
 * the phase and turn buttons call showFigure.
 */
#include "game/level/foot_level_manager.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"

namespace tw::game {

void FootLevelManager::showFigure(bool on) {
    if (Node* holder = characterHolder.get())
        if (Node* figure = holder->child(0)) figure->setActive(on);
}

void FootLevelManager::arrangeTools() {
    dealRow(kFirstRow, kFirstRowX);
    dealRow(kSecondRow, kSecondRowX);
}

void FootLevelManager::dealRow(const std::array<int, 5>& children, const std::array<float, 5>& xs) {
    Node* holder = innerItemsHolder.get();
    if (!holder) return;
    std::vector<Node*> left;
    for (int index : children)
        if (size_t(index) < holder->childCount()) left.push_back(holder->child(size_t(index)));
    if (left.size() < children.size())
        log::warn("Level manager '", node().path(), "': the shelf has ", holder->childCount(),
                  " children, too few to shuffle every tool; the missing places stay empty");
    // A drawn tool leaves the list, so no place is dealt twice. With three tools found, the first
    // three places are filled and the last two stay empty.
    for (size_t place = 0; !left.empty(); ++place) {
        size_t draw = size_t(world().random().range(0, int(left.size())));
        Node* tool = left[draw];
        left.erase(left.begin() + std::ptrdiff_t(draw));
        // The row keeps its height; only the order along it changes.
        float y = tool->localPosition().y;
        tool->setLocalPosition({xs[place], y, 0});
        if (auto* drag = tool->get<ItemDragScript>()) drag->ItemDragAwake();
        auto* hold = tool->get<HoldItemOverItem>();
        // The done mark is set relative to the tool's new place: a tool dealt to x = -140 has its
        // mark at x = -100, 35 below the tool's height.
        if (Animator* mark = hold ? hold->finishing.itemDoneMark.get() : nullptr)
            mark->node().setLocalPosition({xs[place] + kMarkDx, y + kMarkDy, 0});
    }
}

TW_REGISTER_GAME_CLASS_IN(FootLevelManager, "LevelManager", GameId::Foot)

}  // namespace tw::game
