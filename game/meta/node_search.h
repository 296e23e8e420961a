#pragma once
// Finding a popup's parts by name and connecting its buttons from code, for behaviours that are added to a
// shared prefab by each game's scene (the prefab cannot name a game's type in its own bindings).
#include <functional>
#include <string_view>

namespace tw {
class Component;
class Node;
}  // namespace tw

namespace tw::game {

// The first node called `name` below `root` (depth first, `root` itself excluded), active or not.
Node* findNamed(const Node& root, std::string_view name);

// Adds a click listener to the Button on `buttonNode` that calls `action` on `owner` while the owner lives.
// False (nothing added) when the node is missing or has no Button.
bool connectButton(Node* buttonNode, Component& owner, std::function<void(Component&)> action);

}  // namespace tw::game
