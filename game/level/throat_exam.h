#pragma once
// The throat examination: a dark overlay ("BlacknessHolder") with a light hole that the child drags over the
// open throat, and the things in the throat, which can be reached by a tool only while the light is on them.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/level/item_drag_script.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw::game {

// How the games' overlays differ.
struct ThroatTraits {
    float topLimitDrop;  // world units below "Canvas/TopLimit"
};
const ThroatTraits& throatTraits(GameId game);

// Dragged as the hand game drags its tools, pressed on its own collider, in a layer of its own (depth 70).
class BlacknesDragScript : public ItemDragScript {
    TW_COMPONENT(BlacknesDragScript)
public:
    static constexpr float kDepth = 70;
    static constexpr const char* kOverlayName = "BlacknessHolder";

    static void describe(TypeBuilder<BlacknesDragScript>& t);

    bool acceptsPress() const override { return true; }
    void awake() override { ItemDragAwake(); }

protected:
    float dragDepth() const override { return kDepth; }
    float restDepth() const override { return kDepth; }
    float topLimitDrop() const override { return throatTraits(game()).topLimitDrop; }
    void restoreScale() override { node().setLocalScale({1, 1, 1}); }
    void arrivedHome() override { swapToolGraphicsHome(false); }
};

// On a thing in the throat: its first child's collider is live only while the overlay's light touches it.
// With `closesExam`, the examination that holds it (its parent) goes away once that child does: removed with
// an unused tool, or put away as the treatment moves on, so the close-up never hides the patient in a phase
// that has no use for it.
class ThroatObject : public Behaviour {
    TW_COMPONENT(ThroatObject)
public:
    static void describe(TypeBuilder<ThroatObject>& t);

    bool closesExam = false;

    void start() override;
    void update() override;
    void onTriggerEnter(BoxCollider& other) override;
    void onTriggerExit(BoxCollider& other) override;

private:
    void setReachable(bool on);
    void closeIfDone();
    bool warned_ = false;
};

}  // namespace tw::game
