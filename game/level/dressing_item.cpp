#include "game/level/dressing_item.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/taping_item.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"

namespace tw::game {
namespace {

// The tool on a handed-over node and its animator: the hold-over tool first, as the level manager lays out.
struct HandedTool {
    ToolBehaviour* tool = nullptr;
    Animator* anim = nullptr;
    bool holdOver = false;
};

HandedTool handedTool(const NodeRef& ref) {
    Node* n = ref.get();
    if (!n) return {};
    if (auto* h = n->get<HoldItemOverItem>()) return {h, h->visuals.anim.get(), true};
    if (auto* t = n->get<TapingItem>()) return {t, t->anim.get(), false};
    return {};
}

}  // namespace

void DressingItem::describe(TypeBuilder<DressingItem>& t) {
    t.field("characterAnimator", &DressingItem::characterAnimator)
        .field("itemImageHolder", &DressingItem::itemImageHolder)
        .field("alreadyDressed", &DressingItem::alreadyDressed)
        .field("lastTwoItems", &DressingItem::lastTwoItems);
    t.uses([](const DressingItem&, std::vector<NameRef>& out) { usesSounds(out, {kSound}); });
}
TW_REGISTER_GAME_CLASS(DressingItem, "DressingItem")

bool DressingItem::CheckIfLastTwoItemsAreFinished() const {
    for (const NodeRef& item : lastTwoItems) {
        HandedTool h = handedTool(item);
        if (h.tool && !h.tool->CheckIfAllItemsAreFinished()) return false;
    }
    return true;
}

bool DressingItem::placingAllowed(const Node& tool) {
    const auto* dressing = tool.get<DressingItem>();
    return !dressing || dressing->CheckIfLastTwoItemsAreFinished();
}

void DressingItem::takeLastTwoItem(int slot, Node* tool) {
    if (slot < 0 || size_t(slot) >= lastTwoItems.size()) {
        log::warn("DressingItem '", node().path(), "': no slot ", slot, " for a last tool; ignored");
        return;
    }
    lastTwoItems[size_t(slot)] = NodeRef(tool);
}

void DressingItem::takeTutorialSprite(const SpriteName& sprite) {
    if (auto* h = get<HoldItemOverItem>()) h->hints.thisItemTutorialImage = sprite;
}

void DressingItem::takeDressingSprite(const SpriteName& sprite) {
    if (Image* image = itemImageHolder.get()) image->sprite = sprite;
}

void DressingItem::start() {
    alreadyDressed = false;
    LevelManager* lm = levelStatics(world(), game()).levelManager.get();
    Node* holder = lm ? lm->characterHolder.get() : nullptr;
    Node* figure = holder ? holder->child(0) : nullptr;
    Node* picture = figure ? figure->child(0) : nullptr;
    characterAnimator = picture ? picture->get<Animator>() : nullptr;
    if (!characterAnimator) log::warn("DressingItem '", node().path(), "': no patient picture to dress");
}

bool DressingItem::held() const {
    const auto* d = get<ItemDragScript>();
    return d && d->isHoldingItem;
}

void DressingItem::onTriggerEnter(BoxCollider& other) {
    // Only a dressing in the child's hand dresses: one gliding home over the patient would dress without
    // being counted, and the last phase could never end.
    if (other.node().name() != kPlace || !held()) return;
    if (!alreadyDressed && CheckIfLastTwoItemsAreFinished())
        dress(other.node());
    else if (!alreadyDressed)
        blinkUnfinished();
}

void DressingItem::dress(Node& place) {
    if (Animator* a = characterAnimator.get()) a->play(kClothes);
    alreadyDressed = true;
    levelStatics(world(), game()).allItemsDone = true;
    SoundManager::playSound(world(), game(), kSound);
    // The placing steps of the hold-over tool beside us may have finished the target already; then this
    // does nothing, so the dressing is counted once either way.
    if (auto* h = get<HoldItemOverItem>()) h->finishPlacedTarget(place);
}

void DressingItem::blinkUnfinished() {
    for (const NodeRef& item : lastTwoItems) {
        HandedTool h = handedTool(item);
        if (h.tool && h.anim && !h.tool->CheckIfAllItemsAreFinished()) h.anim->play(kBlinking);
    }
}

void DressingItem::onTriggerExit(BoxCollider& other) {
    if (other.node().name() != kPlace) return;
    for (const NodeRef& item : lastTwoItems) {
        HandedTool h = handedTool(item);
        if (h.holdOver && h.anim) h.anim->play(item->name() + "Idle");
    }
}

// ---- the hold-over tool's side ------------------------------------------------------------------------------

bool HoldItemOverItem::finishPlacedTarget(const Node& target) {
    int i = bookedIndexOf(&target);
    if (i < 0 || targets.itemsDone[size_t(i)]) return false;
    for (const NodeRef& h : hints.indicatorImagesObjects)
        if (Node* n = h.get()) n->setActive(false);
    finishTarget(i);
    // A placed dressing stays with the patient; the tool itself goes home.
    if (ItemDragScript* d = drag(); d && d->isHoldingItem) {
        d->isHoldingItem = false;
        d->returningToStartPosition = true;
    }
    return true;
}

}  // namespace tw::game
