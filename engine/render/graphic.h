#pragma once
#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/render/draw_list.h"

namespace tw {

// What a graphic needs to emit its draw commands.
struct DrawContext {
    const Camera* camera = nullptr;
    Affine world;        // the node's world matrix
    float alpha = 1;     // canvas-group alpha of the node
    DrawList* list = nullptr;
    class AssetLibrary* assets = nullptr;
    double time = 0;
    bool sizeInMotion = false;  // see DrawCommand
};

// Base of everything that draws: pictures, texts, particles. Its colour's alpha fades it.
class Graphic : public Component {
    TW_COMPONENT(Graphic)
public:
    Color color{1, 1, 1, 1};
    bool raycast = true;  // takes pointer presses
    static void describe(TypeBuilder<Graphic>& t);
    virtual void emit(DrawContext& ctx) const = 0;
    bool raycastTarget() const override { return raycast; }
    const Graphic* asGraphic() const override { return this; }
    bool hitTest(Vec2 worldPoint) const override;
    // The drawn rectangle in local units (the node's UI rect unless a subclass says otherwise).
    virtual void localBounds(Vec2& min, Vec2& max) const;
};

// Maps a local rectangle through the world matrix and camera to a screen quad.
void screenQuad(const DrawContext& ctx, Vec2 localMin, Vec2 localMax, DrawCommand& out);

}  // namespace tw
