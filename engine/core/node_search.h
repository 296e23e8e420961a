#pragma once
// Finding a node by its name alone, anywhere below a node or in the whole world, depth first in sibling order:
//   Node* bar = findNamed(world, "ProgressBar", {.activeOnly = true});
//   Node* decline = findNamed(popup, "DeclineButton");  // inactive parts of a closed popup count too
// For a known place use a path (World::find, Node::find); this is for parts whose place differs by scene.
#include <string_view>

namespace tw {

class Node;
class World;

struct NodeSearch {
    // Only nodes active in the hierarchy that are not about to be destroyed; an inactive node hides its subtree.
    bool activeOnly = false;
};

// The first node called `name` below `root`; `root` itself is not a candidate. nullptr when none.
Node* findNamed(const Node& root, std::string_view name, NodeSearch search = {});
// The first node called `name` in every root of the world (the roots themselves included). nullptr when none.
Node* findNamed(const World& world, std::string_view name, NodeSearch search = {});

}  // namespace tw
