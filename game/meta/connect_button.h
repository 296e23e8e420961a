#pragma once
// Connecting a popup's buttons from code, for behaviours that are added to a shared prefab by each game's scene
// (the prefab cannot name a game's type in its own bindings). Its parts are found with engine/core/node_search.h.
#include <functional>

namespace tw {
class Component;
class Node;
}  // namespace tw

namespace tw::game {

// Adds a click listener to the Button on `buttonNode` that calls `action` on `owner` while the owner lives.
// False (nothing added) when the node is missing or has no Button.
bool connectButton(Node* buttonNode, Component& owner, std::function<void(Component&)> action);

}  // namespace tw::game
