#pragma once
// The x-ray viewer: a frame the child drags over the patient. The bone picture inside it is held still on
// the patient, so the frame moves over the bones like a window (the frame clips the picture to itself).
// The picture stands on the origin of the frame's grandparent (the tool row's parent); a child of bonesImage
// placed off its centre lines the bones up with a patient who stands elsewhere. The frame is never scaled.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw::game {

class Rendgen : public Behaviour {
    TW_COMPONENT(Rendgen)
public:
    NodeRef bonesImage;
    bool holdingRendgen = false;
    Vec3 mouseOffset{};
    Vec3 bonesStartPositionOffset{};
    bool brokenBoneFound = false;
    Vec3 rendgenStartPosition{};
    Vec3 bonesStartPosition{};
    bool returningToStartPosition = false;

    static void describe(TypeBuilder<Rendgen>& t);
    GameId game() const { return gameOf(*this); }

    void SetStartPosition();
    void MoveRendgen();

    void start() override;
    static constexpr const char* kSound = "RendgenSound";

    // After every move of the frame in the frame: the drag, the glide home, a fly-to.
    void lateUpdate() override;
};

}  // namespace tw::game
