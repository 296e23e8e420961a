/*
 * Passes a request for a video to the provider kept in the world's state and, when that is empty
 * or returns false, opens the scene's message popup through the menu manager.
 */
#include "game/shell/rewarded_video.h"

#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/world.h"
#include "game/shell/menu_manager.h"
#include "game/shell/popup_lock.h"

namespace tw::game {

void setRewardedVideoProvider(World& world, RewardedVideoProvider provider) {
    world.state<RewardedVideoState>().provider = std::move(provider);
}

bool requestRewardedVideo(World& world, std::function<void()> watched) {
    // A copy: a provider may replace itself (its plugin destroyed) while it runs.
    RewardedVideoProvider provider = world.state<RewardedVideoState>().provider;
    // watched is moved into the call even if the provider then returns false, so nothing below may
    // use it.
    if (provider && provider(world, std::move(watched))) return true;
    Node* message = findNamed(world, PopupLock::kVideoNotAvailable);
    MenuManager* menu = message ? MenuManager::of(world) : nullptr;
    if (!menu) {
        log::info("No video to show, and no \"", PopupLock::kVideoNotAvailable, "\" message in scene '",
                  world.activeSceneName(), "'");
        return false;
    }
    menu->ShowPopUpMenu(message);
    return false;
}

}  // namespace tw::game
