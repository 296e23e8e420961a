#pragma once
// The drag behaviour of every tool the child moves in a treatment scene: the tool follows the finger while it
// is pressed, stays below the scene's top line, may grow while held, and glides back to its shelf place when
// let go. It knows nothing of targets or progress; the tool behaviours read isHoldingItem and switch its flags
// and enabled state to lock, park or release the tool.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Image;
struct PointerEvent;
}  // namespace tw

namespace tw::game {

// How the five games' drag behaviours differ.
struct DragTraits {
    // A tool of this name has its top line `drop` world units lower than "Canvas/TopLimit".
    struct LowerTopLimit {
        std::string_view toolName;
        float drop;
    };
    std::vector<LowerTopLimit> lowerTopLimits;
    enum class Accept {
        UnfinishedLaidOut,  // hospital: an unfinished hold-over or taping tool, a potion or a bone part
        AnyTool,            // dentist, ear: any tool behaviour, finished or not
        Always,             // hand, foot
    } accept;
    bool restoresOriginalScale;         // else the scale (1, 1, 1)
    bool homeRestoresScaleAndGraphics;  // at home: originalScale and the tool's graphics swap
    bool selector;                      // the picker on tap, and a parked side tool keeps its place on release
    bool setUpOnCreation;               // hand, foot: no level manager calls ItemDragAwake; awake does it
};

const DragTraits& dragTraits(GameId game);

// A tool that parks itself on its target and brings itself back (the side tool): while it is doing its work a
// release neither restores its scale nor sends it home.
class SelfReturningTool {
public:
    virtual ~SelfReturningTool() = default;
    virtual bool doingWork() const = 0;
};

class ItemDragScript : public Behaviour {
    TW_COMPONENT(ItemDragScript)
public:
    static constexpr float kDragDepth = 100;        // screen depth of the drag goal
    static constexpr float kRestDepth = 10;         // local z of a tool at rest on the shelf
    static constexpr float kReturnSlowdown = 1.5f;  // the glide home is this much slower than the follow
    static constexpr float kSnapDistance = 0.2f;    // local units from home at which the glide snaps
    static constexpr float kPickerRange = 250;      // a release this near home still counts as a tap
    static constexpr const char* kTopLimitPath = "Canvas/TopLimit";

    // Scene fields, in their authored order.
    float draggingSpeed = 10;
    bool isHoldingItem = false;
    Vec3 startPosition{};
    Vec3 offsetVector{};
    bool scaleWhenGrabbed = false;
    Vec3 scaleVector{1, 1, 1};
    Vec3 originalScale{1, 1, 1};
    bool returnToStartPosition = true;
    bool returningToStartPosition = false;
    // Dentist and ear: the tool also opens a picker when tapped.
    bool selectorType = false;
    float selectorTimeDelay = 0.3f;  // longest press, in seconds, that counts as a tap
    SpriteName selectedSprite;       // written by the picker's entries
    NodeRef selectorPopup;
    float selectorStartTime = 0;  // scene time of the last accepted press
    Ref<Image> selectorImage;     // shows selectedSprite; written by the picker's entries
    Vec3 topLimit{};              // screen point; its y is the highest the drag goal may take

    static void describe(TypeBuilder<ItemDragScript>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context
    const DragTraits& traits() const { return dragTraits(game()); }

    // Set-up once the tool stands at its shelf place: that place becomes home, the scale its rest scale.
    void ItemDragAwake();
    // Drops the tool like a release (never the picker) whatever `paused` says; tool behaviours call it to
    // make the child let go.
    void OnApplicationPause(bool paused);
    // Whether a press on the tool would pick it up now.
    virtual bool acceptsPress() const;

    void awake() override;
    void start() override;
    void update() override;
    bool wantsFrames() const override { return isHoldingItem || (returnToStartPosition && returningToStartPosition); }
    bool onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onApplicationPause(bool paused) override;

protected:
    // What a dragged thing other than a shelf tool (the throat's dark overlay) sets differently.
    virtual float dragDepth() const { return kDragDepth; }
    virtual float restDepth() const { return kRestDepth; }
    virtual float topLimitDrop() const;  // world units below "Canvas/TopLimit"
    virtual void restoreScale();         // on letting go
    virtual void arrivedHome();
    // The graphics swap of a hold-over tool (and, with tapingToo, a taping tool) back to its rest look.
    void swapToolGraphicsHome(bool tapingToo);

private:
    void computeTopLimit();
    void drop(bool keepParkedSideTool);
    void followPointer();
    void glideHome();
    void openPickerAfterTap();
};

}  // namespace tw::game
