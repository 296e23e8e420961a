#pragma once
// Opening and closing popups through the scene's menu manager (on the root node "Canvas"), which keeps to one
// popup at a time and plays the open and hide sequences.
namespace tw {
class Node;
class World;
}  // namespace tw

namespace tw::game {

// Starts the menu manager's hide sequence for `menu`; without a menu manager the popup is closed at once.
void closePopUp(World& world, Node& menu);

}  // namespace tw::game
