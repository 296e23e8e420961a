#pragma once
// The dressing that ends a treatment: a drag-to-place hold-over tool whose one target is the patient
// ("DressingPlace"). It dresses the patient only once the two tools the level manager hands it (the third
// phase's first two) are finished; before that, touching the patient makes those tools blink on the shelf.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/level/level_manager.h"
#include "game/level/placing_gate.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class BoxCollider;
class Image;
}  // namespace tw

namespace tw::game {

class DressingItem : public Behaviour, public DressingHandOver, public PlacingGate {
    TW_COMPONENT(DressingItem)
public:
    static constexpr const char* kPlace = "DressingPlace";
    static constexpr const char* kClothes = "CharacterClothes";
    static constexpr const char* kBlinking = "ItemBlinking";
    static constexpr const char* kSound = "DressingSound";

    Ref<Animator> characterAnimator;  // the patient copy's picture, found on the first frame
    Ref<Image> itemImageHolder;       // the dressing's picture on the shelf (scene; the patient's is set in)
    bool alreadyDressed = false;
    std::vector<NodeRef> lastTwoItems{2};  // filled by the level manager

    static void describe(TypeBuilder<DressingItem>& t);
    GameId game() const { return gameOf(*this); }

    // Both handed-over tools (hold-over or taping) are finished; an empty slot counts as finished.
    bool CheckIfLastTwoItemsAreFinished() const;
    // The hold-over tool beside it places the dressing only when the last two are done, and dresses then.
    bool allowsPlacing() const override { return CheckIfLastTwoItemsAreFinished(); }
    void onPlaced(Node& target) override {
        if (!alreadyDressed) dress(target);
    }
    // Whether the hold-over tool on `tool` may place itself on its target: always, unless the node carries a
    // dressing whose last two tools are not finished yet. The drag-to-place steps ask this before placing.
    static bool placingAllowed(const Node& tool);

    // DressingHandOver.
    void takeLastTwoItem(int slot, Node* tool) override;
    void takeTutorialSprite(const SpriteName& sprite) override;
    void takeDressingSprite(const SpriteName& sprite) override;

    void start() override;
    void onTriggerEnter(BoxCollider& other) override;
    void onTriggerExit(BoxCollider& other) override;

private:
    bool held() const;
    void dress(Node& place);
    void blinkUnfinished();
};

}  // namespace tw::game
