#pragma once
// The gift popup of the dentist and ear treatments: shown through the level's menu manager; its watch button
// closes it and asks for a rewarded video. With no ad network "VideoNotAvailable" opens and onWatched never runs.
#include <functional>

namespace tw {
class Node;
}

namespace tw::game {

class LevelManager;

void showVideoRewardPopup(LevelManager& level, Node* popup);
void watchVideoReward(LevelManager& level, Node* popup, std::function<void()> onWatched);

}  // namespace tw::game
