#include "game/shell/menu.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/shell/name_uses.h"

namespace tw::game {

void MenuBase::describe(TypeBuilder<MenuBase>& t) {
    t.op("ResetObject", &MenuBase::ResetObject).op("DisableObject", &MenuBase::DisableObject);
    t.uses(
        [](const MenuBase& m, std::vector<NameRef>& out) { usesParameters(out, m.get<Animator>(), {kOpenParameter}); });
}

void MenuBase::awake() {
    animtor_ = Ref<Animator>(get<Animator>());
    Node& n = node();
    if (!n.hasRect()) return;
    RectLayout& r = n.rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, 0};
}

bool MenuBase::isOpen() const {
    Animator* a = animtor_.get();
    return a && a->getBool(kOpenParameter);
}

void MenuBase::setOpen(bool open) {
    if (Animator* a = animtor_.get()) a->setBool(kOpenParameter, open);
}

void MenuBase::setOpenOn(Node* node, bool open) {
    if (!node) return;
    if (auto* menu = node->get<MenuBase>()) {
        // A menu that has not been created yet (built inactive) has not taken its animator.
        if (menu->animtor_) return menu->setOpen(open);
    }
    if (auto* a = node->get<Animator>()) a->setBool(kOpenParameter, open);
}

void MenuBase::ResetObject() { node().setActive(false); }

void MenuBase::DisableObject(std::string gameObjectName) {
    if (Node* n = findNamed(world(), gameObjectName, {.activeOnly = true})) n->setActive(false);
}

TW_REGISTER_GAME_CLASS(MenuBase, "Menu")

}  // namespace tw::game

