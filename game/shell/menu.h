#pragma once
// A menu or popup: a node whose animator plays the open and close transitions on its "IsOpen" parameter.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class World;
}  // namespace tw

namespace tw::game {

class MenuBase : public Behaviour {
    TW_COMPONENT(MenuBase)
public:
    static constexpr const char* kOpenParameter = "IsOpen";
    static void describe(TypeBuilder<MenuBase>& t);
    virtual GameId game() const = 0;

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

// First active node of that name anywhere in the loaded scenes, depth first; nullptr when none.
Node* findActiveNodeNamed(const World& world, std::string_view name);

#define TW_MENU_COPY(Id)                             \
    class Menu final : public ::tw::game::MenuBase { \
        TW_COMPONENT(Menu)                           \
    public:                                          \
        static void describe(TypeBuilder<Menu>& t);  \
        GameId game() const override { return Id; }  \
    };

TW_MENU_COPY(GameId::Hospital)
namespace DentistDoctor {
TW_MENU_COPY(GameId::Dentist)
}
namespace EarDoctor {
TW_MENU_COPY(GameId::Ear)
}
namespace HandDoctor {
TW_MENU_COPY(GameId::Hand)
}
namespace FootDoctor {
TW_MENU_COPY(GameId::Foot)
}
#undef TW_MENU_COPY

}  // namespace tw::game
