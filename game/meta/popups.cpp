#include "game/meta/popups.h"

#include "engine/anim/animator.h"  // menu.h reads its Ref<Animator> inline
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shell/menu.h"
#include "game/shell/menu_manager.h"

namespace tw::game {

void closePopUp(World& world, Node& menu) {
    if (MenuManager* manager = MenuManager::of(world)) {
        manager->ClosePopUpMenu(&menu);
        return;
    }
    // No menu manager (already logged): close it here, so the prompt never stays on screen.
    Menu::setOpenOn(&menu, false);
    menu.setActive(false);
}

}  // namespace tw::game
