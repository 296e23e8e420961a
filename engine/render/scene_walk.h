#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace tw {

class World;
class Component;
class Camera;

// One drawable or pickable component, with what its ancestors imply.
struct WalkItem {
    Component* component = nullptr;
    Affine world;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    int order = 0;
    uint32_t sequence = 0;
    bool clip = false;  // a RectMask above: drawn and pickable only inside clipMin..clipMax (screen pixels)
    Vec2 clipMin, clipMax;
    bool clipContains(Vec2 screen) const {
        return !clip || (screen.x >= clipMin.x && screen.x <= clipMax.x && screen.y >= clipMin.y && screen.y <= clipMax.y);
    }
};

// The screen box (y up) of a local rectangle through a world matrix and the camera: its corners' bounds.
void screenBounds(const Camera& cam, const Affine& world, Vec2 localMin, Vec2 localMax, Vec2& min, Vec2& max);

// Every graphic and raycast target of active nodes, back to front: by canvas sorting order, then tree order.
void walkScene(World& world, std::vector<WalkItem>& out);

// Emits the draw commands of a walk.
void buildDrawList(World& world, const std::vector<WalkItem>& items, DrawList& list);

// The topmost raycast target under a screen point, honouring canvas groups; nullptr when none.
Component* pick(World& world, const std::vector<WalkItem>& items, Vec2 screen);

}  // namespace tw
