/*
 * Lets animation clips remove nodes through operations registered by name; both removals go
 * through the world's destroy(), and the sound operations are registered although their bodies are
 * empty.
 */
#include "game/shell/node_events.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"

namespace tw::game {

void NodeEvents::describe(TypeBuilder<NodeEvents>& t) {
    using E = NodeEvents;
    // Clips reach the methods through these strings, so a changed spelling, even of the capital L
    // in PLayLoadingTextJumpSound, changes the name they must call.
    t.op("DestroyParentNode", &E::DestroyParentNode)
        .op("DestroyNode", &E::DestroyNode)
        .op("PlayMouthBacteriaJumpSound", &E::PlayMouthBacteriaJumpSound)
        .op("PlayBacteriaSquashedSound", &E::PlayBacteriaSquashedSound)
        .op("PlayLoadingSwooshSound", &E::PlayLoadingSwooshSound)
        .op("PlayLoadingTextComeSound", &E::PlayLoadingTextComeSound)
        .op("PLayLoadingTextJumpSound", &E::PLayLoadingTextJumpSound);
}
TW_REGISTER_GAME_CLASS(NodeEvents, "NodeEvents")

void NodeEvents::DestroyParentNode() {
    Node* parent = node().parent();
    if (!parent) {
        // A root would take the whole scene's top with it; refuse and say so.
        log::warn("NodeEvents '", node().path(), "': DestroyParentNode on a node without a parent");
        return;
    }
    world().destroy(parent);
}

void NodeEvents::DestroyNode() { world().destroy(&node()); }

}  // namespace tw::game
