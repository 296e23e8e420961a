#pragma once
// A menu or popup: a node whose animator plays the open and close transitions on its "IsOpen" parameter.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class World;
}  // namespace tw

namespace tw::game {

class Menu : public Behaviour {
    TW_COMPONENT(Menu)
public:
    static constexpr const char* kOpenParameter = "IsOpen";
    static void describe(TypeBuilder<Menu>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    // Fills the parent (anchors at the corners, no offsets) and takes the node's animator.
    void awake() override;

    // The animator's "IsOpen"; false without an animator.
    bool isOpen() const;
    void setOpen(bool open);
    Animator* animator() const { return animtor_.get(); }

    void ResetObject();
    // Deactivates the first active node of that name in the loaded scenes, if there is one.
    void DisableObject(std::string gameObjectName);

    // "IsOpen" of any node: through its Menu, else straight on its animator (popups authored without a Menu).
    static void setOpenOn(Node* node, bool open);

private:
    Ref<Animator> animtor_;
};

}  // namespace tw::game
