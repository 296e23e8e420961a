/*
 * Holds the bone picture still while the frame around it moves. Each lateUpdate gives bonesImage
 * the opposite of the frame's and its parent's local positions, so the movements cancel out. The
 * same pass watches ItemDragScript for a pick-up to play the sound.
 */
#include "game/level/rendgen.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/level/item_drag_script.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"

namespace tw::game {

void Rendgen::describe(TypeBuilder<Rendgen>& t) {
    t.field("bonesImage", &Rendgen::bonesImage)
        .field("holdingRendgen", &Rendgen::holdingRendgen)
        .field("mouseOffset", &Rendgen::mouseOffset)
        .field("bonesStartPositionOffset", &Rendgen::bonesStartPositionOffset)
        .field("brokenBoneFound", &Rendgen::brokenBoneFound)
        .field("rendgenStartPosition", &Rendgen::rendgenStartPosition)
        .field("bonesStartPosition", &Rendgen::bonesStartPosition)
        .field("returningToStartPosition", &Rendgen::returningToStartPosition)
        .op("SetStartPosition", &Rendgen::SetStartPosition)
        .op("MoveRendgen", &Rendgen::MoveRendgen);
    t.uses([](const Rendgen&, std::vector<NameRef>& out) { usesSounds(out, {kSound}); });
}
TW_REGISTER_GAME_CLASS(Rendgen, "Rendgen")

void Rendgen::start() {
    if (!bonesImage) log::warn("Rendgen '", node().path(), "' has no bonesImage; the viewer shows no bones");
    // The home position must be recorded before SetStartPosition below, which moves the frame back
    // to it.
    rendgenStartPosition = node().localPosition();
    bonesStartPosition = Vec3{} - rendgenStartPosition;
    mouseOffset = {};
    bonesStartPositionOffset = {};
    returningToStartPosition = false;
    SetStartPosition();
}

void Rendgen::SetStartPosition() {
    brokenBoneFound = false;
    holdingRendgen = false;
    node().setLocalPosition(rendgenStartPosition);
    if (Node* bones = bonesImage.get()) bones->setLocalPosition(bonesStartPosition);
    if (BoxCollider* c = get<BoxCollider>()) c->setEnabled(true);
}

void Rendgen::lateUpdate() {
    // The viewer hums as the child picks it up.
    const ItemDragScript* d = get<ItemDragScript>();
    bool held = d && d->isHoldingItem;
    // holdingRendgen still has the previous frame's value here, so the sound plays once per
    // pick-up; updating it first would silence it.
    if (held && !holdingRendgen) SoundManager::playSound(world(), game(), kSound);
    holdingRendgen = held;
    MoveRendgen();
}

void Rendgen::MoveRendgen() {
    Node* bones = bonesImage.get();
    if (!bones) return;
    Vec3 parent = node().parent() ? node().parent()->localPosition() : Vec3{};
    // With the frame at x 120 and its parent at x -30, the bones go to x -90, and -30 + 120 - 90 =
    // 0.
    bones->setLocalPosition(Vec3{} - node().localPosition() - parent);
}

}  // namespace tw::game
