#include "game/meta/popups.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw::game {

void closePopUp(World& world, Node& menu) {
    (void)world;
    // Until the scene has a menu manager: close the popup directly.
    log::info("ClosePopUpMenu");
    if (auto* a = menu.get<Animator>()) a->setBool("IsOpen", false);
    menu.setActive(false);
}

}  // namespace tw::game
