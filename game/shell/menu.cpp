/*
 * Drives a popup through one animator parameter and stretches its rectangle over the parent. The
 * animator is taken once in awake, and the instance methods do nothing, or report closed, while
 * there is none.
 */
#include "game/shell/menu.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/shell/name_uses.h"

namespace tw::game {

void Menu::describe(TypeBuilder<Menu>& t) {
    t.op("ResetObject", &Menu::ResetObject).op("DisableObject", &Menu::DisableObject);
    t.uses([](const Menu& m, std::vector<NameRef>& out) { usesParameters(out, m.get<Animator>(), {kOpenParameter}); });
}

void Menu::awake() {
    animtor_ = Ref<Animator>(get<Animator>());
    Node& n = node();
    if (!n.hasRect()) return;
    RectLayout& r = n.rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, 0};
}

bool Menu::isOpen() const {
    Animator* a = animtor_.get();
    return a && a->getBool(kOpenParameter);
}

void Menu::setOpen(bool open) {
    if (Animator* a = animtor_.get()) a->setBool(kOpenParameter, open);
}

// Works for nodes whose awake has not run: the animator is then looked up on the node itself, so
// the parameter is set all the same.
void Menu::setOpenOn(Node* node, bool open) {
    if (!node) return;
    if (auto* menu = node->get<Menu>()) {
        // A menu that has not been created yet (built inactive) has not taken its animator.
        if (menu->animtor_) return menu->setOpen(open);
    }
    if (auto* a = node->get<Animator>()) a->setBool(kOpenParameter, open);
}

// Hides the node at once and leaves "IsOpen" as it was; closing with the transition goes through
// setOpen.
void Menu::ResetObject() { node().setActive(false); }

void Menu::DisableObject(std::string gameObjectName) {
    if (Node* n = findNamed(world(), gameObjectName, {.activeOnly = true})) n->setActive(false);
}

TW_REGISTER_GAME_CLASS(Menu, "Menu")

}  // namespace tw::game
