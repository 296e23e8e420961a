/*
 * Moves a tool with the finger and brings it back to its shelf place, with the five games'
 * differences kept in a table of traits. An accepted press raises isHoldingItem, and update then
 * steps the node towards the pointer; a release or an application pause clears the flag and
 * normally raises returningToStartPosition, after which update glides the node home until it
 * snaps. ItemDragAwake has to run once the tool stands on the shelf and before the first drag,
 * because it records the home position and rest scale used later. With the selector trait, a short
 * press that ends near home also opens the picker.
 */
#include "game/level/item_drag_script.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/level/level_manager.h"
#include "game/level/tool_behaviour.h"
#include "game/shell/menu_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {
namespace {

// The empty braces start the flags at false, so a row names just what it turns on; rows built from
// another row inherit whatever they do not overwrite.
DragTraits hospitalTraits() {
    DragTraits t{};
    t.lowerTopLimits = {{"Item6", 1.0f}};
    t.accept = DragTraits::Accept::UnfinishedLaidOut;
    t.restoresOriginalScale = true;
    t.homeRestoresScaleAndGraphics = true;
    return t;
}

DragTraits pickerTraits() {
    DragTraits t = hospitalTraits();
    // Replaces the inherited list as a whole, so "Item6" has no lowered line in this row.
    t.lowerTopLimits = {{"GasMask", 2.0f}};
    t.accept = DragTraits::Accept::AnyTool;
    t.selector = true;
    return t;
}

DragTraits handTraits() {
    DragTraits t{};
    t.lowerTopLimits = {{"Item6", 1.0f}, {"RendgenItem", 1.4f}};
    t.accept = DragTraits::Accept::Always;
    t.setUpOnCreation = true;
    return t;
}

DragTraits footTraits() {
    DragTraits t = handTraits();
    t.lowerTopLimits = {{"Item6", 1.0f}, {"RendgenItem", 1.0f}};
    return t;
}

}  // namespace

const DragTraits& dragTraits(GameId game) {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const PerGame<DragTraits> table{{GameId::Hospital, hospitalTraits()},
                                           {GameId::Dentist, pickerTraits()},
                                           {GameId::Ear, pickerTraits()},
                                           {GameId::Hand, handTraits()},
                                           {GameId::Foot, footTraits()}};
    return table[game];
}

void ItemDragScript::describe(TypeBuilder<ItemDragScript>& t) {
    t.field("draggingSpeed", &ItemDragScript::draggingSpeed)
        .field("isHoldingItem", &ItemDragScript::isHoldingItem)
        .field("startPosition", &ItemDragScript::startPosition)
        .field("offsetVector", &ItemDragScript::offsetVector)
        .field("scaleWhenGrabbed", &ItemDragScript::scaleWhenGrabbed)
        .field("scaleVector", &ItemDragScript::scaleVector)
        .field("originalScale", &ItemDragScript::originalScale)
        .field("returnToStartPosition", &ItemDragScript::returnToStartPosition)
        .field("returningToStartPosition", &ItemDragScript::returningToStartPosition)
        .field("selectorType", &ItemDragScript::selectorType)
        .field("selectorTimeDelay", &ItemDragScript::selectorTimeDelay)
        .field("selectedSprite", &ItemDragScript::selectedSprite)
        .field("selectorPopup", &ItemDragScript::selectorPopup)
        .field("selectorStartTime", &ItemDragScript::selectorStartTime)
        .field("selectorImage", &ItemDragScript::selectorImage)
        .field("topLimit", &ItemDragScript::topLimit);
    t.op("ItemDragAwake", &ItemDragScript::ItemDragAwake);
}

// Whatever place and scale the node has at this moment become its home, so a second call after the
// tool has moved would move its home too.
void ItemDragScript::ItemDragAwake() {
    if (traits().selector && selectorType) selectorStartTime = 0;
    isHoldingItem = false;
    startPosition = node().localPosition();
    returningToStartPosition = false;
    originalScale = node().localScale();
}

void ItemDragScript::awake() {
    // Where a level manager lays the tools out it calls ItemDragAwake itself, before or after this hook runs;
    // doing nothing here keeps both orders alike.
    if (traits().setUpOnCreation) ItemDragAwake();
}

void ItemDragScript::start() { computeTopLimit(); }

void ItemDragScript::computeTopLimit() {
    Node* line = world().findQuiet(kTopLimitPath);
    if (!line) {
        // Without the line the cap would pin the tool to the bottom of the screen; leave it uncapped.
        log::warn("No '", kTopLimitPath, "' in scene '", world().activeSceneName(), "'; '", node().name(),
                  "' is dragged without a top limit");
        topLimit = {0, std::numeric_limits<float>::max(), 0};
        return;
    }
    Vec3 at = line->position();
    // The drop is taken off in world units before the projection, so it does not depend on the
    // screen's resolution: with the line at y 5 and a drop of 1.4, the cap is the screen height of
    // y 3.6.
    at.y -= topLimitDrop();
    topLimit = world().camera().worldToScreen(at);
}

float ItemDragScript::topLimitDrop() const {
    for (const auto& lower : traits().lowerTopLimits)
        if (node().name() == lower.toolName) return lower.drop;
    return 0;
}

// One qualifying behaviour is enough when the node carries several. Under UnfinishedLaidOut a
// finished hold-over or taping tool is refused unless usableWhenFinished says otherwise, and a
// node without tool behaviours is refused as well.
bool ItemDragScript::acceptsPress() const {
    const auto tools = node().getAll<ToolBehaviour>();
    switch (traits().accept) {
        case DragTraits::Accept::Always:
            return true;
        case DragTraits::Accept::AnyTool:
            return !tools.empty();
        case DragTraits::Accept::UnfinishedLaidOut:
            return std::any_of(tools.begin(), tools.end(), [](const ToolBehaviour* tool) {
                switch (tool->toolKind()) {
                    case ToolBehaviour::Kind::HoldOver:
                    case ToolBehaviour::Kind::Taping:
                        return !tool->CheckIfAllItemsAreFinished() || tool->usableWhenFinished();
                    case ToolBehaviour::Kind::Potion:
                    case ToolBehaviour::Kind::BonePart:
                        return true;
                    default:
                        return false;
                }
            });
    }
    return false;
}

bool ItemDragScript::onPointerDown(const PointerEvent&) {
    if (!acceptsPress()) return false;
    // A glide home may still be under way here. Its flag can stay set, because update looks at
    // isHoldingItem first and so suspends the glide while the tool is held.
    isHoldingItem = true;
    if (scaleWhenGrabbed) node().setLocalScale(scaleVector);
    if (traits().selector) selectorStartTime = float(world().timeSinceLevelLoad());
    return true;
}

void ItemDragScript::onPointerUp(const PointerEvent&) {
    drop(traits().selector);
    if (traits().selector) openPickerAfterTap();
}

// Passing false means that even a side tool at work is scaled back and sent home, unlike on a
// pointer release.
void ItemDragScript::OnApplicationPause(bool) { drop(false); }

void ItemDragScript::onApplicationPause(bool paused) { OnApplicationPause(paused); }

void ItemDragScript::drop(bool keepParkedSideTool) {
    // Cleared before the side-tool test, so a parked tool stops following the finger although it
    // keeps its scale and place.
    isHoldingItem = false;
    if (keepParkedSideTool) {
        for (const auto* parked : node().getAll<SelfReturningTool>())
            if (parked->doingWork()) return;
    }
    restoreScale();
    // Raised even when returnToStartPosition is off; update needs both flags, so such a tool stays
    // where it was dropped.
    returningToStartPosition = true;
}

void ItemDragScript::restoreScale() {
    if (scaleWhenGrabbed) node().setLocalScale(traits().restoresOriginalScale ? originalScale : Vec3{1, 1, 1});
}

void ItemDragScript::openPickerAfterTap() {
    if (!selectorType) return;
    // With a delay of 0.3, a press at 12.0 s released at 12.2 s is a tap and one released at 12.4
    // s is not. The distance test then rules out a quick flick that carried the tool away.
    bool quick = world().timeSinceLevelLoad() < double(selectorStartTime) + double(selectorTimeDelay);
    bool nearHome = Vec3::distance(node().localPosition(), startPosition) < kPickerRange;
    if (!quick || !nearHome) return;
    LevelManager* level = levelStatics(world(), game()).levelManager.get();
    MenuManager* menus = level ? level->menuManager.get() : nullptr;
    if (!menus) {
        log::warn("'", node().name(), "' has no level manager with a menu manager to open its picker");
        return;
    }
    menus->ShowPopUpMenu(selectorPopup.get());
}

void ItemDragScript::update() {
    if (isHoldingItem) {
        followPointer();
        return;
    }
    if (returnToStartPosition && returningToStartPosition) glideHome();
}

void ItemDragScript::followPointer() {
    Vec2 p = world().input().pointerPosition();
    // The offset is added before the cap, so the limit holds for the tool's goal and not for the
    // finger, which may go higher.
    Vec3 goalScreen{p.x + offsetVector.x, std::min(p.y + offsetVector.y, topLimit.y), dragDepth()};
    Vec3 goal = world().camera().screenToWorld(goalScreen);
    // The step is a share of the remaining way: speed 10 and a frame of 0.02 s give 0.2, a fifth
    // of it. The clamp makes a long frame land on the goal instead of beyond it.
    float t = clamp01(draggingSpeed * world().deltaTime());
    Vec3 at = node().position();
    node().setPosition(at + (goal - at) * t);
}

void ItemDragScript::glideHome() {
    // Home takes x and y from the recorded place but its z from restDepth, whatever z the tool had
    // at set-up.
    Vec3 home{startPosition.x, startPosition.y, restDepth()};
    float t = clamp01(draggingSpeed * world().deltaTime() / kReturnSlowdown);
    Vec3 at = node().localPosition();
    at = at + (home - at) * t;
    node().setLocalPosition(at);
    // Steps that cover a share of the remaining way get ever shorter and would not arrive by
    // themselves; the snap ends the glide and lets arrivedHome run once.
    if (Vec3::distance(at, home) < kSnapDistance) {
        node().setLocalPosition(home);
        returningToStartPosition = false;
        arrivedHome();
    }
}

void ItemDragScript::arrivedHome() {
    if (!traits().homeRestoresScaleAndGraphics) return;
    // Done without asking scaleWhenGrabbed, so a scale set by other code during the drag is undone
    // too.
    node().setLocalScale(originalScale);
    swapToolGraphicsHome(true);
}

void ItemDragScript::swapToolGraphicsHome(bool tapingToo) {
    const auto tools = node().getAll<ToolBehaviour>();
    // A hold-over tool takes precedence over a taping tool whatever their order on the node, and
    // the first one that swaps graphics ends the search.
    for (ToolBehaviour::Kind kind : {ToolBehaviour::Kind::HoldOver, ToolBehaviour::Kind::Taping}) {
        if (kind == ToolBehaviour::Kind::Taping && !tapingToo) break;
        for (const ToolBehaviour* tool : tools) {
            if (tool->toolKind() != kind || !tool->swapsGraphics()) continue;
            if (Node* away = tool->activeGraphics()) away->setActive(false);
            if (Node* rest = tool->inactiveGraphics()) rest->setActive(true);
            return;
        }
    }
}

TW_REGISTER_GAME_CLASS(ItemDragScript, "ItemDragScript")

}  // namespace tw::game
