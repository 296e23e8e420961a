#pragma once
// Hooks that animation clips call at their events: an animation that ends by removing its node or the node's
// parent, and the loading and bacteria clips' sound marks. The sound marks stay silent: those scenes play
// their sounds from their own behaviours, and a second voice from the clip would double them.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw::game {

class NodeEvents : public Behaviour {
    TW_COMPONENT(NodeEvents)
public:
    static void describe(TypeBuilder<NodeEvents>& t);

    void DestroyParentNode();
    void DestroyNode();
    void PlayMouthBacteriaJumpSound() {}
    void PlayBacteriaSquashedSound() {}
    void PlayLoadingSwooshSound() {}
    void PlayLoadingTextComeSound() {}
    void PLayLoadingTextJumpSound() {}
};

}  // namespace tw::game
