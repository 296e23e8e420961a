/*
 * Puts the picture of a pressed choice button on one of the clamp tool's teeth and remembers, per
 * level, which teeth have been given one. ToothSelected drives it all: it switches off the
 * buttons, has putChoiceOn find and dress the tooth matching the popup's name, records a success
 * in ToothChoices, then updates the clamp and closes the popup. That record lives in the world's
 * state, so separate buttons of one game share the same two flags.
 */
#include "game/minigames/tooth_filling/tooth_popup.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/level_manager.h"
#include "game/shell/menu_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"

namespace tw::game {

ToothChoices& toothChoices(World& world, GameId game) {
    ToothChoices& c = world.state<ToothChoices>(std::string(contextName(game)));
    LevelManager* current = levelStatics(world, game).levelManager.get();
    // A manager other than the recorded one means another level, and replacing the record clears
    // both flags. With the same manager the flags survive from one popup to the next.
    if (c.level.get() != current) c = ToothChoices{Ref<LevelManager>(current)};
    return c;
}

void ToothPopup::describe(TypeBuilder<ToothPopup>& t) {
    t.field("clampItem", &ToothPopup::clampItem).field("popup", &ToothPopup::popup).op("ToothSelected", &ToothPopup::ToothSelected);
    t.uses([](const ToothPopup& p, std::vector<NameRef>& out) {
        usesSounds(out, {"ButtonClick"});
        (void)p;
    });
}
TW_REGISTER_GAME_CLASS_IN(ToothPopup, "ToothPopup", GameId::Dentist, GameId::Ear)

void ToothPopup::onEnable() {
    // Every opening of the popup takes one choice again.
    if (Button* b = get<Button>()) b->setEnabled(true);
}

Node* ToothPopup::toothNamed(const char* name) const {
    HoldItemOverItem* clamp = clampItem.get();
    if (!clamp) return nullptr;
    // The drawn targets first; a clamp not laid out yet still has its candidates.
    for (const auto* list : {&clamp->targets.targetItems, &clamp->targets.allTargetItems})
        for (const NodeRef& t : *list)
            if (t && t->name() == name) return t.get();
    return nullptr;
}

Node* ToothPopup::putChoiceOn(const char* toothName) {
    Node* tooth = toothNamed(toothName);
    if (!tooth) {
        log::warn("ToothPopup '", node().path(), "': the clamp tool has no target '", toothName, "'; no tooth chosen");
        return nullptr;
    }
    // The tooth's first child is the group, and the group's second child is the new picture. Both
    // are looked up before anything changes, so a failure leaves the tooth as it was and the
    // caller sets no flag.
    Node* group = tooth->child(0);
    Node* fresh = group ? group->child(1) : nullptr;
    if (!fresh) {
        log::warn("ToothPopup '", node().path(), "': '", toothName, "' has no new-tooth picture; no tooth chosen");
        return nullptr;
    }
    if (auto* c = fresh->get<BoxCollider>()) c->setEnabled(true);
    if (Node* inner = fresh->child(0))
        if (auto* c = inner->get<BoxCollider>()) c->setEnabled(true);
    if (Image* img = fresh->get<Image>()) {
        if (Image* mine = get<Image>()) img->sprite = mine->sprite;
        img->color = Color{1, 1, 1, 1};
    }
    group->setActive(true);
    return fresh;
}

void ToothPopup::ToothSelected() {
    // The siblings include this button, so no second choice can be pressed while the popup closes;
    // onEnable switches each button back on.
    if (Node* parent = node().parent())
        for (size_t i = 0; Node* sibling = parent->child(i); ++i)
            if (Button* b = sibling->get<Button>()) b->setEnabled(false);

    ToothChoices& choices = toothChoices(world(), game());
    const std::string& which = popup ? popup->name() : std::string();
    if (which == "Tooth1Select") {
        if (putChoiceOn("RottenTooth1")) choices.toothOneSet = true;
    } else if (which == "Tooth2Select") {
        if (Node* fresh = putChoiceOn("RottenTooth2")) {
            fresh->setLocalScale({-1, 1, 1});  // the second tooth stands on the other side of the mouth
            choices.toothTwoSet = true;
        }
    } else {
        log::warn("ToothPopup '", node().path(), "' belongs to popup '", which,
                  "', which is neither Tooth1Select nor Tooth2Select; no tooth chosen");
    }

    if (HoldItemOverItem* clamp = clampItem.get()) {
        // The state check keeps a repeated choice from restarting a mark that is already shown.
        if (choices.toothOneSet && choices.toothTwoSet)
            if (Node* mark = clamp->finishing.finishedUsingItemMarkHolder.get())
                if (Animator* a = mark->get<Animator>(); a && !a->isInState("ItemDoneAnimation"))
                    a->play("ItemDoneAnimation");
        // Runs on every choice, even with one tooth set: all targets count as undone again, and
        // the list keeps its length.
        clamp->targets.itemsDone.assign(clamp->targets.itemsDone.size(), false);
    }

    SoundManager::playSound(world(), game(), "ButtonClick");
    LevelManager* lm = levelStatics(world(), game()).levelManager.get();
    MenuManager* menus = lm ? lm->menuManager.get() : nullptr;
    // The popup closes even when no tooth was chosen; without a menu manager it is simply
    // deactivated.
    if (menus && popup) menus->ClosePopUpMenu(popup.get());
    else if (popup) popup->setActive(false);
}

}  // namespace tw::game
