#pragma once
#include "engine/core/input.h"  // graphic.h uses Camera without including it
#include "engine/render/graphic.h"
#include "engine/ui/sprite_cache.h"

namespace tw {

// A sprite in the world (not under a canvas), centred on its node, 100 sprite pixels to a world unit.
// Pointer presses reach world sprites through colliders, so it is no raycast target by default.
class SpriteRenderer : public Graphic {
    TW_COMPONENT(SpriteRenderer)
public:
    static constexpr float kPixelsPerUnit = 100;
    SpriteName sprite;
    bool flipX = false, flipY = false;
    int sortingOrder = 0;  // higher draws in front; equal orders keep tree order

    SpriteRenderer() {
        raycast = false;
        walkRole_ = WalkRole::Sprite;
    }
    static void describe(TypeBuilder<SpriteRenderer>& t);
    void emit(DrawContext& ctx) const override;
    void localBounds(Vec2& min, Vec2& max) const override;  // the sprite's native size; 1 × 1 when unknown
    void setSprite(std::string name) { sprite.name = std::move(name); }

private:
    mutable SpriteCache cache_;
};

}  // namespace tw
