// Tools tied to another: a prerequisite hands its draw to the tool that depends on it, so both treat the same
// spots in the same order; the dependent refuses a spot, and makes its prerequisite blink, until the
// prerequisite finished it. Also the sub-items' done marks when their panel is shown again.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/target_draw.h"

namespace tw::game {

namespace {
constexpr const char* kBlinking = "ItemBlinking";
}  // namespace

void HoldItemOverItem::prepareDependent() {
    // The ear game's special tool takes its spots itself; there the prerequisite leaves it alone.
    if (traits().targetsDrawnForTool || !prerequisites.itemDependsOnThisItem) return;
    HoldItemOverItem* after = prerequisites.itemThatDependsOnThisItem.get();
    if (!after) {
        log::error("HoldItemOverItem '", node().path(), "': itemDependsOnThisItem without itemThatDependsOnThisItem");
        return;
    }
    for (NodeRef& hint : after->hints.allIndicatorImagesObjectHolders)
        if (hint) hint->setActive(false);
    after->targets.progressTimeByItem.clear();
    after->targets.itemsDone.clear();
}

void HoldItemOverItem::handOverDraw() {
    if (handedOver_ || !started_) return;
    if (const char* special = traits().targetsDrawnForTool) {
        // The ear game: the special tool takes the first two draws of its prerequisite on its first frame.
        if (node().name() != special || !prerequisites.itemNeedsToBeDoneBeforeThisOne) return;
        const HoldItemOverItem* before = prerequisites.itemThatNeedToBeDone.get();
        if (!before) return;
        handedOver_ = true;
        std::vector<int> firstTwo(before->targets.targetIndices.begin(),
                                  before->targets.targetIndices.begin() +
                                      std::min<std::ptrdiff_t>(2, std::ptrdiff_t(before->targets.targetIndices.size())));
        takeDraw(firstTwo, *before);
        return;
    }
    if (!setUpDone_ || !prerequisites.itemDependsOnThisItem) return;
    HoldItemOverItem* after = prerequisites.itemThatDependsOnThisItem.get();
    if (!after) return;
    handedOver_ = true;
    after->takeDraw(targets.targetIndices, *this);
}

void HoldItemOverItem::takeDraw(const std::vector<int>& positions, const HoldItemOverItem& source) {
    const std::string from = source.node().path();
    if (!targets.targetItems.empty()) {
        log::warn("HoldItemOverItem '", node().path(), "': already has its spots; those of '", from, "' are not taken");
        return;
    }
    std::string who = "HoldItemOverItem '" + node().path() + "' taking the spots of '" + from + "'";
    bookTargets([&](TargetDraw draw, const std::function<void(int)>& each, bool* shortLists) {
        replayDraw(draw, positions, who, each, shortLists);
    });
    // Candidates the two tools share and the other still treats stay (the ear game's tool takes only two).
    for (NodeRef& left : targets.allTargetItems)
        if (left && source.targetIndexOf(left.get()) < 0) world().destroy(left.get());
    targets.allTargetItems.clear();
}

bool HoldItemOverItem::CheckIfNeededItemIsFinishedForCurrentObject(const Node* item) const {
    const HoldItemOverItem* before = prerequisites.itemThatNeedToBeDone.get();
    int j = targetIndexOf(item);
    if (!before || j < 0 || size_t(j) >= before->targets.itemsDone.size()) return false;
    return before->targets.itemsDone[size_t(j)];
}

bool HoldItemOverItem::prerequisiteRefuses(const Node& target) {
    if (!prerequisites.itemNeedsToBeDoneBeforeThisOne) return false;
    if (CheckIfNeededItemIsFinishedForCurrentObject(&target)) return false;
    HoldItemOverItem* before = prerequisites.itemThatNeedToBeDone.get();
    if (Animator* a = before ? before->visuals.anim.get() : nullptr; a && !a->isInState(kBlinking)) a->play(kBlinking);
    return true;
}

void HoldItemOverItem::onEnable() {
    if (subItems.subItem && traits().subItemRestoresDoneMark) restoreDoneMark();
}

void HoldItemOverItem::restoreDoneMark() {
    if (!setUpDone_ || !CheckIfAllItemsAreFinished()) return;
    if (Animator* mark = doneMark(); mark && mark->hasState("ItemDoneAnimation"))
        mark->play("ItemDoneAnimation", 0, 1.0f);
}

}  // namespace tw::game
