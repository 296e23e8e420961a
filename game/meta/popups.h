#pragma once
// Opening and closing popups through the scene's menu manager (on the root node "Canvas"), which keeps to one
// popup at a time and plays the open and hide sequences.
namespace tw {
class Node;
class World;
}  // namespace tw

namespace tw::game {

void closePopUp(World& world, Node& menu);

}  // namespace tw::game
