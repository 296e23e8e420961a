/*
 * Both findNamed overloads pass their starting list, a node's children or the world's roots, to
 * one recursive walk that stops at the first match.
 */
#include "engine/core/node_search.h"

#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace tw {
namespace {

bool visible(const Node& n, NodeSearch search) {
    return !search.activeOnly || (n.activeInHierarchy() && !n.destroyPending());
}

Node* firstIn(const std::vector<std::unique_ptr<Node>>& nodes, std::string_view name, NodeSearch search) {
    for (auto& n : nodes) {
        if (!visible(*n, search)) continue;
        if (n->name() == name) return n.get();
        // The subtree goes before the next sibling, so a deep match under the first sibling beats
        // a second sibling of that name.
        if (Node* hit = firstIn(n->children(), name, search)) return hit;
    }
    return nullptr;
}

}  // namespace

Node* findNamed(const Node& root, std::string_view name, NodeSearch search) {
    return firstIn(root.children(), name, search);
}

Node* findNamed(const World& world, std::string_view name, NodeSearch search) {
    return firstIn(world.roots(), name, search);
}

}  // namespace tw
