/*
 * Shows and closes the popup through the level's own menu manager, or the world's when the level
 * has none set. Without a manager or a popup that step is skipped, but `watchVideoReward` still
 * asks for the video.
 */
#include "game/level/video_reward_popup.h"

#include "game/level/level_manager.h"
#include "game/shell/menu_manager.h"
#include "game/shell/rewarded_video.h"

namespace tw::game {
namespace {

MenuManager* menusOf(LevelManager& level) {
    return level.menuManager ? level.menuManager.get() : MenuManager::of(level.world());
}

}  // namespace

void showVideoRewardPopup(LevelManager& level, Node* popup) {
    if (MenuManager* menus = menusOf(level); menus && popup) menus->ShowPopUpMenu(popup);
}

void watchVideoReward(LevelManager& level, Node* popup, std::function<void()> onWatched) {
    if (MenuManager* menus = menusOf(level); menus && popup) menus->ClosePopUpMenu(popup);
    requestRewardedVideo(level.world(), std::move(onWatched));
}

}  // namespace tw::game
