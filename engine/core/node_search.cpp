#include "engine/core/node_search.h"

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace tw {
namespace {

bool visible(const Node& n, NodeSearch search) {
    return !search.activeOnly || (n.activeInHierarchy() && !n.destroyPending());
}

Node* below(const Node& root, std::string_view name, NodeSearch search) {
    for (auto& child : root.children()) {
        if (!visible(*child, search)) continue;
        if (child->name() == name) return child.get();
        if (Node* hit = below(*child, name, search)) return hit;
    }
    return nullptr;
}

}  // namespace

Node* findNamed(const Node& root, std::string_view name, NodeSearch search) { return below(root, name, search); }

Node* findNamed(const World& world, std::string_view name, NodeSearch search) {
    for (auto& root : world.roots()) {
        if (!visible(*root, search)) continue;
        if (root->name() == name) return root.get();
        if (Node* hit = below(*root, name, search)) return hit;
    }
    return nullptr;
}

}  // namespace tw
