#include "game/meta/connect_button.h"

#include "engine/core/node.h"
#include "engine/ui/button.h"

namespace tw::game {

bool connectButton(Node* buttonNode, Component& owner, std::function<void(Component&)> action) {
    Button* button = buttonNode ? buttonNode->get<Button>() : nullptr;
    if (!button) return false;
    // A handle, not the pointer: the button may outlive the behaviour.
    ComponentRef self(&owner);
    button->addListener([self, action = std::move(action)] {
        if (Component* c = self.get()) action(*c);
    });
    return true;
}

}  // namespace tw::game
